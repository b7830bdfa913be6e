#pragma once
// A picture (by name) or a plain colour rect, optionally partly filled (bars, cooldown circles).
#include <functional>
#include <string>
#include <string_view>

#include "engine/ui/Graphic.h"
#include "engine/ui/UiTypes.h"

namespace eng {

class Image : public Graphic {
 public:
  // Native size of a named picture in pixels, (0, 0) when unknown. The renderer installs it;
  // without one, preserveAspect and SetNativeSize have nothing to go by and do nothing.
  using PictureSizeLookup = std::function<Vec2(std::string_view name)>;
  static void SetPictureSizeLookup(PictureSizeLookup lookup);
  static Vec2 PictureSize(std::string_view name);

  const std::string& picture() const { return mPicture; }  // empty: plain colour
  void SetPicture(std::string name) { mPicture = std::move(name); }
  ImageType type() const { return mType; }
  void SetType(ImageType t) { mType = t; }
  FillMethod fillMethod() const { return mFillMethod; }
  void SetFillMethod(FillMethod m) { mFillMethod = m; }
  float fillAmount() const { return mFillAmount; }
  void SetFillAmount(float amount);  // clamped 0..1; NaN ignored
  int fillOrigin() const { return mFillOrigin; }
  void SetFillOrigin(int origin);  // 0..3, see UiTypes.h; out of range ignored
  bool fillClockwise() const { return mFillClockwise; }
  void SetFillClockwise(bool on) { mFillClockwise = on; }
  bool preserveAspect() const { return mPreserveAspect; }
  void SetPreserveAspect(bool on) { mPreserveAspect = on; }

  // Sizes the rect to the picture's native pixels (reference units).
  void SetNativeSize();

  Vec2 preferredSize() const override;
  void AppendDrawItems(std::vector<UiDrawItem>& out, const UiDrawContext& ctx) override;

 private:
  std::string mPicture;
  ImageType mType = ImageType::Simple;
  FillMethod mFillMethod = FillMethod::Radial360;
  float mFillAmount = 1;
  int mFillOrigin = 0;
  bool mFillClockwise = true;
  bool mPreserveAspect = false;
};

}  // namespace eng
