/*
 * Formats local times as day or moment text through the engine clock, and reads moments back.
 */
#include "game/core/DateText.h"

namespace gs::date_text {

std::string Day(TimePoint t) { return eng::Clock::LocalTimeString("yyyyMMdd", t); }

std::string Moment(TimePoint t) { return eng::Clock::LocalTimeString("yyyyMMddHHmmss", t); }

std::string Today() { return Day(eng::Clock::Now()); }

std::string Now() { return Moment(eng::Clock::Now()); }

std::optional<TimePoint> ReadMoment(std::string_view text) { return eng::Clock::ParseLocalMoment(text); }

// The match is exact, so a day with a stray blank is no match.
bool IsDay(std::string_view text, TimePoint t) { return text == Day(t); }

}  // namespace gs::date_text
