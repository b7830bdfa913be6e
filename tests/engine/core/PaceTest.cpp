// A window paced faster than the wall clock (a replay watched at 2x or 4x) on a machine that cannot
// draw that fast: frames that start behind go undrawn, but never more than the pace allows in a row.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"

namespace {

// A drawing that takes longer than a frame at 60 frames a second.
class SlowDrawing final : public eng::Subsystem {
 public:
  explicit SlowDrawing(std::vector<bool>* drawn) : mDrawn(drawn) {}
  void Render() override {
    mDrawnThisFrame = true;
    std::this_thread::sleep_for(std::chrono::milliseconds(40));
  }
  void EndOfFrame() override {
    mDrawn->push_back(mDrawnThisFrame);
    mDrawnThisFrame = false;
  }

 private:
  std::vector<bool>* mDrawn;
  bool mDrawnThisFrame = false;
};

TEST(Pace, AFastForwardedWindowLeavesFramesUndrawnButNeverMoreThanThePaceAllows) {
  struct Case {
    double rate;
    int frames;
    int minUndrawn;  // a 40 ms drawing is behind at this pace
  };
  const Case cases[] = {{1, 8, 0}, {2, 16, 6}, {4, 32, 18}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rate);
    std::vector<bool> drawn;
    eng::EngineConfig cfg;
    cfg.headless = false;
    eng::Engine engine(cfg);
    eng::Time::SetTargetFrameRate(30);
    engine.SetWallRate(c.rate);
    engine.AddSubsystem(std::make_unique<SlowDrawing>(&drawn));
    engine.RunFrames(c.frames);
    ASSERT_EQ(drawn.size(), static_cast<size_t>(c.frames));
    int undrawn = 0, in_row = 0, most_in_row = 0;
    for (const bool d : drawn) {
      in_row = d ? 0 : in_row + 1;
      undrawn += d ? 0 : 1;
      most_in_row = std::max(most_in_row, in_row);
    }
    EXPECT_TRUE(drawn.front());
    EXPECT_LE(most_in_row, static_cast<int>(c.rate) - 1);
    EXPECT_GE(undrawn, c.minUndrawn);
    EXPECT_EQ(engine.frameDrawn(), drawn.back());
  }
}

}  // namespace
