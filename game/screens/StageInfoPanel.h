#pragma once
// The stage map: the levels from the one after the last boss to the next boss, a dot each, the
// passed ones coloured and a sword on the level being played.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace eng {
class GameObject;
class Image;
class RectTransform;
class Text;
}  // namespace eng

namespace gs {

class StageInfoPanel : public eng::Component {
 public:
  std::vector<eng::Ref<eng::Image>> mStageDotList;
  eng::Ref<eng::Text> mLevelDotTitle, mBossDotTitle;
  eng::Ref<eng::Image> mLevelDot, mBossDot;
  std::vector<eng::Color> mDotColor;  // 0: a reached start dot, i + 1: a reached dot i
  eng::Color mLockColor{0.4f, 0.4f, 0.45f, 1};
  eng::Ref<eng::GameObject> mA, mB;
  eng::Ref<eng::RectTransform> mSowrd;

  void UpdatePanelInfo();
  void PLAN_A();
  void HidePanel();
  void LevelClear() {}
  bool isShowing() const;

  void Update() override;

 private:
  eng::Color DotColor(size_t index) const;
  void SpreadDots(int shown);
};

}  // namespace gs
