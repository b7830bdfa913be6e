#pragma once
// The weather a stage brings (rain on a showery meadow, snow on a snowfield): applied as the stage is
// created and at every rebuild while it stands. The level's own weather (levels 81, 91 …) comes
// first; on every other level the stage's weather shows. The newest live stage is the current one.
#include "engine/core/Component.h"
#include "game/presentation/CameraEffect.h"

namespace gs {

class StageWeather : public eng::Component {
 public:
  StageWeather();
  ~StageWeather() override;
  bool WantsUpdates() const override { return false; }

  Weather mWeather;

  static StageWeather* Current();

  void Start() override;
};

}  // namespace gs
