/*
 * Moves the loading bar to a requested fraction at a steady speed. UpdateProgress starts a tween
 * that feeds UpdatePercent, which records the fraction reached, so a later request continues from
 * there.
 */
#include "game/flow/LoadingPanel.h"

#include <cmath>

#include "engine/anim/Tween.h"
#include "engine/platform/Localization.h"

namespace gs {

LoadingPanel* LoadingPanel::mInstance = nullptr;

LoadingPanel::LoadingPanel() { mInstance = this; }
LoadingPanel::~LoadingPanel() {
  if (mInstance == this) mInstance = nullptr;
}

void LoadingPanel::UpdateProgress(float percent, const std::string& step_name) {
  // Two running tweens would both write mCurrentPercent, so the earlier one ends first.
  eng::Tweens::Kill("loading_percent_target");
  mCurrentStep = eng::Localization::Translate(step_name);
  // Speed is in fractions per second: 0.2 to 0.7 at 10 takes 0.05 s. A backward target or zero
  // speed gives 0.
  const float duration = mSpeed > 0 ? (percent - mCurrentPercent) / mSpeed : 0;
  eng::Tweens::Float(mCurrentPercent, percent, duration > 0 ? duration : 0,
                     [this](float v) { UpdatePercent(v); })
      .SetId("loading_percent_target")
      .SetTarget(this);
}

void LoadingPanel::UpdatePercent(float percent) {
  mCurrentPercent = percent;
  if (eng::Image* bar = mProgressBar.Get()) bar->SetFillAmount(percent);
  if (eng::Text* text = mProgressText.Get())
    text->SetText(std::to_string(static_cast<int>(std::lround(percent * 100))) + "%");
}

}  // namespace gs
