#pragma once
// The loading overlay: progress bar and percentage while the main screen loads, and the black
// cover of the fades between battles. It survives scene loads.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace gs {

class LoadingPanel : public eng::Component {
 public:
  static LoadingPanel* mInstance;
  LoadingPanel();
  ~LoadingPanel() override;
  bool WantsUpdates() const override { return false; }

  eng::Ref<eng::GameObject> mProgressRoot;
  eng::Ref<eng::Image> mProgressBar;
  eng::Ref<eng::Text> mProgressText;
  eng::Ref<eng::GameObject> mCircleRoot;
  eng::Ref<eng::Image> mBlackPanel;
  float mCurrentPercent = 0;
  float mSpeed = 10;
  std::string mCurrentStep = "...";

  void UpdateProgress(float percent, const std::string& step_name);
  void UpdatePercent(float percent);
};

}  // namespace gs
