/*
 * Chooses the battle's weather from the account level, the stage and the chapter, then switches
 * the screen filters and the embers to match. Effect makes the choice and hands it to Apply; it
 * runs at Start and has to be called again when the level, stage or chapter changes. Update only
 * moves the filter clock forward. The filters live in the global render settings, so they stay on
 * until something switches them off.
 */
#include "game/presentation/CameraEffect.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/RenderSettings.h"
#include "game/core/AccountAccess.h"
#include "game/core/AccountKeys.h"
#include "game/core/BattleTable.h"
#include "game/presentation/EmberField.h"
#include "game/presentation/StageWeather.h"

namespace gs {

CameraEffect* CameraEffect::mInstance = nullptr;

bool ScreenFilter::enabled() const { return eng::RenderSettings::IsFilterOn(mFilter); }
void ScreenFilter::SetEnabled(bool on) { eng::RenderSettings::SetFilter(mFilter, on); }

Weather WeatherForLevel(int level) {
  Weather w;
  // Level 81 passes (remainder 1) and reaches the bands below; 80 and 85 leave with every flag
  // false, which Effect reads as no level weather.
  if (level <= 80 || level % 10 != 1) return w;
  if (level <= 160)
    w.mSnow = true;
  else if (level <= 240)
    w.mVolcano = true;
  else if (level <= 320)
    w.mSan = w.mWarp = true;
  else
    w.mRain = true;
  return w;
}

// Chapter "01" and any name not listed here fall through to rain, so the result is never clear.
Weather ChapterWeather(std::string_view chapter) {
  Weather w;
  if (chapter == "02")
    w.mSan = w.mWarp = true;
  else if (chapter == "03")
    w.mSnow = true;
  else if (chapter == "04")
    w.mVolcano = true;
  else
    w.mRain = true;
  return w;
}

CameraEffect::CameraEffect() { mInstance = this; }

CameraEffect::~CameraEffect() {
  if (mInstance == this) mInstance = nullptr;
}

void CameraEffect::Start() { Effect(); }

// "none" yields a Weather with every flag off, while an unknown name yields an empty optional, so
// callers can tell a clear sky from a bad name. Embers have no name here.
std::optional<Weather> WeatherNamed(std::string_view name) {
  Weather w;
  if (name == "none") return w;
  if (name == "rain")
    w.mRain = true;
  else if (name == "snow")
    w.mSnow = true;
  else if (name == "crystal")
    w.mSan = true;
  else if (name == "flagwave")
    w.mWarp = true;
  else
    return std::nullopt;
  return w;
}

void CameraEffect::Effect() {
  const StageWeather* stage = StageWeather::Current();
  // A missing level counts as 1, which brings no level weather.
  Weather weather = WeatherForLevel(account::GetInt(key::kLevel, 1));
  // The level says when; the ground being fought on says what (the level bands and the chapters
  // part as soon as the player picks another chapter on the map).
  if (weather != Weather{}) {
    // Only the presence of level weather matters here, not its kind: level 81 asks for snow, but
    // in chapter "02" the result is crystal and flag-wave. A stage's chapter wins over the battle
    // table's.
    const std::string chapter = stage                    ? stage->mChapter
                                : BattleTable::mInstance ? BattleTable::mInstance->mChapter
                                                         : "01";
    weather = ChapterWeather(chapter);
  } else if (stage) {
    weather = stage->mWeather;
  }
  Apply(weather);
}

void CameraEffect::Apply(const Weather& weather) {
  // Every filter is written, on or off, so nothing of the previous weather remains.
  mSnow.SetEnabled(weather.mSnow);
  mSan.SetEnabled(weather.mSan);
  mWarp.SetEnabled(weather.mWarp);
  mRain.SetEnabled(weather.mRain);
  if (EmberField* embers = mVolcano.Get()) {
    // The object's active state is set first, so Play runs on an active object.
    embers->gameObject()->SetActive(weather.mVolcano);
    if (weather.mVolcano)
      embers->Play();
    else
      embers->Stop();
  }
}

void CameraEffect::Update() { eng::RenderSettings::AdvanceFilterTime(eng::Time::deltaTime()); }

void CameraEffect::OnDestroy() {
  // The filters are global, so an instance that has been replaced must not clear those of its
  // successor.
  if (mInstance == this) eng::RenderSettings::SetFilters(eng::gfx::Filter::None);
}

}  // namespace gs
