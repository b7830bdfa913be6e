/*
 * Keeps a static list of instances, which the constructor appends to and the destructor removes
 * from, so Current finds the newest by walking backwards.
 */
#include "game/presentation/StageWeather.h"

#include <algorithm>
#include <vector>

namespace gs {

namespace {
std::vector<eng::Ref<StageWeather>>& Live() {
  static std::vector<eng::Ref<StageWeather>> live;
  return live;
}
}  // namespace

StageWeather::StageWeather() { Live().emplace_back(this); }

StageWeather::~StageWeather() {
  auto& live = Live();
  // Also drops references that have gone null.
  live.erase(std::remove_if(live.begin(), live.end(),
                            [this](const eng::Ref<StageWeather>& r) { return !r || r.Get() == this; }),
             live.end());
}

StageWeather* StageWeather::Current() {
  auto& live = Live();
  for (auto it = live.rbegin(); it != live.rend(); ++it)
    if (StageWeather* w = it->Get()) return w;
  return nullptr;
}

void StageWeather::Start() {
  // Without a camera effect instance, Start does nothing.
  if (CameraEffect* effect = CameraEffect::mInstance) effect->Effect();
}

}  // namespace gs
