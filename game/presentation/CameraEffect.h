#pragma once
// Weather over the battle: four full-screen filters (snow, crystal used as a sand look, flag-wave,
// rain) and rising embers. The first level of every ten from level 81 on (the account's global
// level) brings weather of the kind that fits the chapter being played, so the desert never gets
// snow; every other level has the weather of its stage (StageWeather), clear when it brings none.
#include <optional>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/render/RenderTypes.h"

namespace gs {

class EmberField;

// One filter of the render settings, switched on and off.
class ScreenFilter {
 public:
  explicit ScreenFilter(eng::gfx::Filter filter) : mFilter(filter) {}
  bool enabled() const;
  void SetEnabled(bool on);
  eng::gfx::Filter filter() const { return mFilter; }

 private:
  eng::gfx::Filter mFilter;
};

struct Weather {
  bool mSnow = false;
  bool mSan = false;   // crystal
  bool mWarp = false;  // flag-wave
  bool mRain = false;
  bool mVolcano = false;  // embers
  bool operator==(const Weather&) const = default;
};

// Levels 81, 91 … 151 snow; 161 … 231 embers; 241 … 311 crystal and flag-wave; 321, 331 … rain.
Weather WeatherForLevel(int level);
// The weather that fits a chapter's ground: rain on the grass, sand and heat haze on the desert,
// snow on the snow fields, embers over the lava, rain in the neon streets.
Weather ChapterWeather(std::string_view chapter);
// A stage's weather by its name in the layouts: "none", "rain", "snow", "crystal", "flagwave".
std::optional<Weather> WeatherNamed(std::string_view name);

class CameraEffect : public eng::Component {
 public:
  static CameraEffect* mInstance;
  CameraEffect();
  ~CameraEffect() override;

  ScreenFilter mSnow{eng::gfx::Filter::Snow};
  ScreenFilter mSan{eng::gfx::Filter::Crystal};
  ScreenFilter mWarp{eng::gfx::Filter::FlagWave};
  ScreenFilter mRain{eng::gfx::Filter::Rain};
  eng::Ref<EmberField> mVolcano;

  // On a level with weather, the weather of the battle's chapter; otherwise the standing stage's.
  // Each weather replaces the last one entirely.
  void Effect();
  void Apply(const Weather& weather);

  void Start() override;
  void Update() override;     // animates the filters
  void OnDestroy() override;  // clears the sky for whatever comes next
};

}  // namespace gs
