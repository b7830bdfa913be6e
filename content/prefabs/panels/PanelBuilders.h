#pragma once
// Builders of the main screen's panels, each under the given canvas transform. Panels that only
// show over the main screen start hidden; the main panel starts shown.
#include <vector>

namespace eng {
class Transform;
}

namespace gs {
class BattleLosePanel;
class BattleWinPanel;
class GamingPanel;
class MainPanel;
class MainUI;
class MainUIChapterArea;
class StageInfoPanel;
struct TeamCardFace;
}  // namespace gs

namespace gs::content::panels {

MainPanel* BuildMainPanel(eng::Transform* canvas);
// The chapter switcher on the main panel, and the stage map.
MainUIChapterArea* BuildChapterArea(eng::Transform* main_panel);
StageInfoPanel* BuildStageMap(eng::Transform* canvas);
GamingPanel* BuildGamingPanel(eng::Transform* canvas);
BattleWinPanel* BuildBattleWinPanel(eng::Transform* canvas);
BattleLosePanel* BuildBattleLosePanel(eng::Transform* canvas);
// The smaller panels (settings, shop, daily, week, tutorial, rating, stage map, unlock chart, new
// team card, boss win, six-star), wired into `main`.
void BuildSmallPanels(eng::Transform* canvas, MainUI* main);
// Name and pictures of every team of the roster, as the team cards show them.
std::vector<TeamCardFace> TeamFaces();

}  // namespace gs::content::panels
