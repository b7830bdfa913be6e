/*
 * Walks the draw list in order and turns each item into device calls. For each item, PoseOver
 * folds the animators above it into one scale, offset and alpha, Apply moves the item's box by
 * that, and DrawImage or DrawText flips the box to top-left coordinates and draws it. The painter
 * keeps its line buffer between texts, so each DrawText overwrites the lines of the one before.
 */
#include "engine/render/UiPainter.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/RenderDevice.h"
#include "engine/ui/Graphic.h"

namespace eng {
namespace {

constexpr float kInvisible = 1.0f / 512.0f;  // alpha below this draws nothing

glm::vec4 ToVec(const Color& c, float alpha) { return {c.r, c.g, c.b, c.a * alpha}; }

gfx::FillDirection FillOf(const UiDrawItem& item) {
  switch (item.fillMethod) {
    case FillMethod::Horizontal:
      return item.fillOrigin % 2 ? gfx::FillDirection::RightToLeft : gfx::FillDirection::LeftToRight;
    case FillMethod::Vertical:
      return item.fillOrigin % 2 ? gfx::FillDirection::TopToBottom : gfx::FillDirection::BottomToTop;
    default:
      return gfx::FillDirection::Radial;
  }
}

// The element's box as seen unrotated (x, y bottom-left, w, h; bottom-left origin pixels).
Vec4 UnrotatedBox(const UiDrawItem& item) {
  // Rotation keeps edge lengths and the midpoint of opposite corners, so the box is rebuilt from
  // those around the same centre.
  if (item.rotation == 0) return item.rect;
  const Vec2 centre = 0.5f * (item.corners[0] + item.corners[2]);
  const float w = glm::length(item.corners[3] - item.corners[0]);
  const float h = glm::length(item.corners[1] - item.corners[0]);
  return Vec4(centre.x - 0.5f * w, centre.y - 0.5f * h, w, h);
}

// A negative scale mirrors the box and leaves a negative size, which is folded back: x 10, width
// 20 at scale -1 gives x -10, width -20, then x -30, width 20.
Vec4 Apply(const UiPoseEffect& pose, Vec4 box) {
  box.x = pose.scale.x * box.x + pose.offset.x;
  box.y = pose.scale.y * box.y + pose.offset.y;
  box.z *= pose.scale.x;
  box.w *= pose.scale.y;
  if (box.z < 0) box.x += box.z, box.z = -box.z;
  if (box.w < 0) box.y += box.w, box.w = -box.w;
  return box;
}

// In a 960 pixel high frame, a box at y 100 with height 50 gets its top at 960 - 150 = 810.
gfx::RectPx TopLeft(const Vec4& box, float screenHeight) {
  return {box.x, screenHeight - (box.y + box.w), box.z, box.w};
}

}  // namespace

UiPainter::UiPainter(gfx::RenderDevice& device) : mDevice(device), mLayout(device) {}

UiPoseEffect UiPainter::PoseOver(ObjectId graphic) {
  UiPoseEffect effect;
  const auto* g = dynamic_cast<const Graphic*>(ObjectRegistry::Resolve(graphic));
  if (!g || !g->gameObject()) return effect;
  // The walk starts at the graphic's own transform and goes up to the root, which gives the
  // inner-first order.
  for (const Transform* t = g->transform(); t; t = t->parent()) {
    const Animator* animator = t->gameObject()->GetComponent<Animator>();
    if (!animator) continue;
    const AnimatorPose& pose = animator->SampledPose();
    effect.alpha *= std::isfinite(pose.alpha) ? std::clamp(pose.alpha, 0.0f, 1.0f) : 1.0f;
    if (animator->writesTransform()) continue;
    // Inner animators first: this one scales what they produced about its own pivot, then moves it.
    const Vec2 pivot(t->position());
    // A non-finite scale falls back to 1 on its own axis, while an offset with one bad component
    // is dropped whole.
    const Vec2 s(std::isfinite(pose.scale.x) ? pose.scale.x : 1.0f,
                 std::isfinite(pose.scale.y) ? pose.scale.y : 1.0f);
    Vec2 offset(0);
    if (std::isfinite(pose.offset.x) && std::isfinite(pose.offset.y)) {
      // The zero w applies the parent's rotation and scale to the offset but not its position.
      const Vec3 local(pose.offset.x, pose.offset.y, 0);
      offset = t->parent() ? Vec2(t->parent()->localToWorldMatrix() * Vec4(local, 0)) : Vec2(local);
    }
    // Rewrites "scale about the pivot, then move" as scale * p + offset. With pivot 100, scale 2
    // and no movement, the offset becomes -100, so a point at 110 lands on 120, twice as far from
    // the pivot.
    effect.offset = (effect.offset - pivot) * s + pivot + offset;
    effect.scale *= s;
  }
  return effect;
}

void UiPainter::Draw(const std::vector<UiDrawItem>& items, float screenHeight) {
  for (const UiDrawItem& item : items) {
    const UiPoseEffect pose = PoseOver(item.source);
    if (pose.alpha < kInvisible) continue;
    // A box collapsed on either axis has nothing to show.
    if (std::fabs(pose.scale.x) < 1e-6f || std::fabs(pose.scale.y) < 1e-6f) continue;
    const Vec4 box = Apply(pose, UnrotatedBox(item));
    if (item.kind == UiDrawKind::Image)
      DrawImage(item, box, pose, screenHeight);
    else
      DrawText(item, box, pose, screenHeight);
  }
}

void UiPainter::DrawImage(const UiDrawItem& item, const Vec4& box, const UiPoseEffect& pose,
                          float screenHeight) {
  const gfx::PictureId picture = item.picture.empty() ? gfx::PictureId{} : mDevice.FindPicture(item.picture);
  const bool filled = item.imageType == ImageType::Filled;
  const float amount = filled ? item.fillAmount : 1.0f;
  const gfx::FillDirection fill = filled ? FillOf(item) : gfx::FillDirection::LeftToRight;
  const gfx::RectPx rect = TopLeft(box, screenHeight);
  if (item.outline && item.outlineColor.a * pose.alpha >= kInvisible) {
    // Four offset copies behind the picture trace its shape.
    const glm::vec4 colour = ToVec(item.outlineColor, pose.alpha);
    // The outline grows with the element; the absolute value keeps mirroring from changing its
    // thickness.
    const float dx = item.outlineDistance.x * std::fabs(pose.scale.x);
    const float dy = item.outlineDistance.y * std::fabs(pose.scale.y);
    for (const Vec2 d : {Vec2(dx, dy), Vec2(dx, -dy), Vec2(-dx, dy), Vec2(-dx, -dy)})
      mDevice.DrawUiRect({rect.x + d.x, rect.y - d.y, rect.w, rect.h}, colour, picture, amount, fill);
  }
  // Tested after the outline, so a transparent picture can still show its outline.
  if (item.color.a * pose.alpha < kInvisible) return;
  mDevice.DrawUiRect(rect, ToVec(item.color, pose.alpha), picture, amount, fill);
}

void UiPainter::DrawText(const UiDrawItem& item, const Vec4& box, const UiPoseEffect& pose,
                         float screenHeight) {
  // Only the vertical scale sets the glyph size; the horizontal scale affects text through the box
  // width alone.
  const float scale = std::fabs(pose.scale.y);
  const float spacing = std::isfinite(item.lineSpacing) && item.lineSpacing > 0 ? item.lineSpacing : 1.0f;
  float size = item.fontSize * scale;
  if (item.bestFit)
    size = mLayout.BestFit(item.text, item.bestFitMinSize * scale, item.bestFitMaxSize * scale,
                           Vec2(box.z, box.w), item.wrap, spacing);
  // Written as a negated comparison so that NaN is rejected too.
  if (!(size > 0.5f) || !std::isfinite(size)) return;

  mLayout.Break(item.text, size, item.wrap ? box.z : 0.0f, mLines);
  size_t count = mLines.size();
  // Drops lines from the end until the block fits, with half a pixel of tolerance; a box too short
  // for one line draws nothing.
  if (item.clipVertically) {
    while (count > 0 && mLayout.BlockHeight(count, size, spacing) > box.w + 0.5f) --count;
    if (count == 0) return;
  }
  const float blockHeight = mLayout.BlockHeight(count, size, spacing);
  const gfx::RectPx rect = TopLeft(box, screenHeight);
  const float across = AnchorAlongX(item.alignment);       // 0, 0.5, 1
  const float down = AnchorAlongYFromTop(item.alignment);  // 0, 0.5, 1
  const float x = rect.x + rect.w * across;
  // For a box 100 high and a block of 40, the top moves down by 0, 30 or 60 pixels.
  const float top = rect.y + (rect.h - blockHeight) * down;
  const auto align = across == 0   ? gfx::TextAlign::TopLeft
                     : across == 1 ? gfx::TextAlign::TopRight
                                   : gfx::TextAlign::Top;
  const glm::vec4 colour = ToVec(item.color, pose.alpha);
  std::optional<glm::vec4> outline;
  if (item.outline) outline = ToVec(item.outlineColor, pose.alpha);
  const float step = mLayout.LineAdvance(size) * spacing;
  for (size_t i = 0; i < count; ++i) {
    // A blank line draws nothing but keeps its place, since the position comes from the index.
    if (mLines[i].text.empty()) continue;
    mDevice.DrawText(mLines[i].text, {x, top + step * static_cast<float>(i)}, size, colour, align, outline);
  }
}

}  // namespace eng
