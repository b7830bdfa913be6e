#pragma once
// A walk through every screen and panel of the game, one view at a time, on the real game from
// its first start: the first start's card and tutorial, the main screen, every small panel, the
// chapter area, a battle at its start, in the fight and with the boss bar, each result panel
// (mid-roll and done), the fade between battles and the six-star card. Each view is opened the
// way the game opens it and given time to settle; then `at` is called with the view's name, so a
// caller can take a screenshot or check the layout. Panels are closed with the back key.
//
// It runs the engine itself; the first scene must have been loaded (a new account's first start).
#include <functional>
#include <string>
#include <vector>

namespace gs::app {

struct TourResult {
  std::vector<std::string> mViews;  // in the order they were shown
  std::string mError;               // empty when every view was reached
};

TourResult RunScreenTour(const std::function<void(const std::string& view)>& at);

// --tour DIR: the tour with a screenshot of every view, DIR/<view>.png; 0 when all were written.
int PlayScreenTour(const std::string& folder, const std::function<bool(const std::string& path)>& screenshot);

}  // namespace gs::app
