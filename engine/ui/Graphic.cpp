/*
 * Supplies what drawable elements share: a rect hit test, and a draw item with its box already in
 * screen pixels. MakeItem fills in geometry and colour first, and ApplyOutline then adds to that
 * item, since an outline may take its alpha from the item's colour.
 */
#include "engine/ui/Graphic.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/Outline.h"
#include "engine/ui/RectTransform.h"

namespace eng {

void Graphic::Awake() { RectTransform::Of(gameObject()); }

RectTransform* Graphic::rectTransform() const { return GetComponent<RectTransform>(); }

bool Graphic::HitTest(Vec2 screen) {
  RectTransform* rt = rectTransform();
  return rt && rt->ContainsScreenPoint(screen);
}

float Graphic::PixelScale() const {
  const Mat4& m = transform()->localToWorldMatrix();
  // Column 1 is where the local y unit vector lands, so its length is the scale along that axis.
  const float s = glm::length(Vec2(m[1].x, m[1].y));
  return std::isfinite(s) ? s : 0.0f;
}

UiDrawItem Graphic::MakeItem(UiDrawKind kind, const UiDrawContext& ctx, const Vec4* local_box) {
  UiDrawItem item;
  item.kind = kind;
  item.source = GetInstanceID();
  item.canvasSortOrder = ctx.sortOrder;
  RectTransform* rt = rectTransform();
  if (rt) {
    rt->SyncWithParents();
    const Vec4 r = local_box ? *local_box : rt->rect();
    const Mat4& m = transform()->localToWorldMatrix();
    auto P = [&](float x, float y) { return Vec2(m * Vec4(x, y, 0, 1)); };
    // Corners go (min x, min y), (min x, max y), (max x, max y), (max x, min y), so the edge from
    // 0 to 3 follows local x and gives the rotation below.
    item.corners = {P(r.x, r.y), P(r.x, r.y + r.w), P(r.x + r.z, r.y + r.w), P(r.x + r.z, r.y)};
    Vec2 lo = item.corners[0], hi = item.corners[0];
    for (const Vec2& p : item.corners) {
      lo = glm::min(lo, p);
      hi = glm::max(hi, p);
    }
    // Axis-aligned bounds of the corners, larger than the element itself when it is turned by an
    // odd angle.
    item.rect = Vec4(lo, hi - lo);
    const Vec2 edge = item.corners[3] - item.corners[0];
    item.rotation = glm::length(edge) > 1e-6f ? std::atan2(edge.y, edge.x) * kRad2Deg : 0.0f;
  }
  item.color =
      Color(mColor.r * mTint.r, mColor.g * mTint.g, mColor.b * mTint.b, mColor.a * mTint.a * ctx.alpha);
  return item;
}

void Graphic::ApplyOutline(UiDrawItem& item, const UiDrawContext& ctx) const {
  for (Outline* o : gameObject()->GetComponents<Outline>()) {
    if (!o->isActiveAndEnabled()) continue;
    item.outline = true;
    item.outlineColor = o->effectColor();
    item.outlineColor.a *= o->useGraphicAlpha() ? item.color.a : ctx.alpha;
    item.outlineDistance = o->effectDistance() * PixelScale();
    // The first enabled outline wins; others are ignored.
    return;
  }
}

}  // namespace eng
