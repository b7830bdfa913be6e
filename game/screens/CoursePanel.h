#pragma once
// The first tutorial over the main screen. Page 1 asks for the first team draw; page 2 follows
// once the new team card has been closed. While it shows, the grid ignores the pointer.
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace eng {
class Button;
class GameObject;
}  // namespace eng

namespace gs {

class CoursePanel : public eng::Component {
 public:
  eng::Ref<eng::GameObject> mCource1, mCource2, mCource3;
  eng::Ref<eng::Button> mCource1Button;  // page 1: draw the first team
  eng::Ref<eng::Button> mCloseButton;    // page 2

  void ShowPanel(bool first_page);
  void HidePanel();
  bool isShowing() const;
  void OnClickHideCource1();
  void OnClickClose();
  void OnClickCloseChapter();

  void Update() override;

 private:
  bool mIsCource1Hide = false;
  bool mIsCheckCourse2 = false;
};

}  // namespace gs
