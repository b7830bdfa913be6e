/*
 * Builds the draw item for a picture, optionally fitted to the picture's own aspect. Picture sizes
 * come from one lookup callback shared by all images, and an unknown or unusable size is reported
 * as zero, which callers treat as "no native size".
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/RectTransform.h"

namespace eng {
namespace {
Image::PictureSizeLookup& Lookup() {
  static Image::PictureSizeLookup lookup;
  return lookup;
}
}  // namespace

void Image::SetPictureSizeLookup(PictureSizeLookup lookup) { Lookup() = std::move(lookup); }

Vec2 Image::PictureSize(std::string_view name) {
  if (name.empty() || !Lookup()) return Vec2(0);
  const Vec2 s = Lookup()(name);
  // Either both sides are positive or the result is zero, so callers need to test only x.
  return std::isfinite(s.x) && std::isfinite(s.y) && s.x > 0 && s.y > 0 ? s : Vec2(0);
}

void Image::SetFillAmount(float amount) {
  if (std::isfinite(amount)) mFillAmount = std::clamp(amount, 0.0f, 1.0f);
}

void Image::SetFillOrigin(int origin) {
  // Checked against 0..3 only, so it may be set before the method; two-way fills read it modulo 2.
  if (origin >= 0 && origin < 4) mFillOrigin = origin;
}

Vec2 Image::preferredSize() const { return PictureSize(mPicture); }

void Image::SetNativeSize() {
  const Vec2 s = PictureSize(mPicture);
  // Without a known picture size the rect keeps its current size.
  if (s.x > 0)
    if (RectTransform* rt = rectTransform()) rt->SetSize(s);
}

void Image::AppendDrawItems(std::vector<UiDrawItem>& out, const UiDrawContext& ctx) {
  RectTransform* rt = rectTransform();
  if (!rt) return;
  Vec4 box = rt->rect();
  const Vec2 native = PictureSize(mPicture);
  if (mPreserveAspect && native.x > 0 && box.z > 0 && box.w > 0) {
    // Shrink to the picture's aspect, keeping the pivot where it is.
    const float pictureAspect = native.x / native.y, boxAspect = box.z / box.w;
    const Vec2 pivot = rt->pivot();
    if (pictureAspect > boxAspect) {
      const float h = box.z / pictureAspect;
      // The spare height is split by the pivot. A picture of aspect 2 in a 200 by 200 box with y
      // -100 and pivot 0.5 gets height 100 and y -50.
      box.y += (box.w - h) * pivot.y;
      box.w = h;
    } else {
      const float w = box.w * pictureAspect;
      box.x += (box.z - w) * pivot.x;
      box.z = w;
    }
  }
  UiDrawItem item = MakeItem(UiDrawKind::Image, ctx, &box);
  item.picture = mPicture;
  item.imageType = mType;
  item.fillMethod = mFillMethod;
  item.fillOrigin = mFillOrigin;
  item.fillAmount = mFillAmount;
  item.fillClockwise = mFillClockwise;
  item.preserveAspect = mPreserveAspect;
  // Has to follow MakeItem, because the outline may scale its alpha by the item's colour.
  ApplyOutline(item, ctx);
  const bool empty = mType == ImageType::Filled && mFillAmount <= 0;
  // A fully transparent picture is still sent when its outline is visible, but a filled image at
  // amount 0 is dropped, outline included.
  if (empty || (item.color.a <= 0 && (!item.outline || item.outlineColor.a <= 0))) return;
  out.push_back(std::move(item));
}

}  // namespace eng
