#pragma once
// The weather a stage brings (rain on a showery meadow, snow on a snowfield): applied as the stage is
// created and at every rebuild while it stands. The level's own weather (levels 81, 91 …) comes
// first, of the kind that fits the stage's ground; on every other level the stage's weather shows. The newest
// live stage is the current one.
#include <string>

#include "engine/core/Component.h"
#include "game/presentation/CameraEffect.h"

namespace gs {

class StageWeather : public eng::Component {
 public:
  StageWeather();
  ~StageWeather() override;
  bool WantsUpdates() const override { return false; }

  Weather mWeather;
  std::string mChapter = "01";  // whose ground the stage is ("01" grass … "05" neon)

  static StageWeather* Current();

  void Start() override;
};

}  // namespace gs
