/*
 * Turns an image item into triangles by working in the unit square of picture coordinates and
 * mapping the result onto the item's box. A whole picture or a straight fill becomes one
 * rectangle, and a radial fill becomes a fan around a pivot. Positions follow the box's own edges,
 * so a rotated box needs no special case.
 */
#include "engine/ui/UiFill.h"

#include <algorithm>
#include <cmath>

namespace eng {
namespace {
struct Quad {
  Vec2 origin, du, dv;  // P(u, v) = origin + u * du + v * dv
  UiVertex At(Vec2 uv) const { return {origin + uv.x * du + uv.y * dv, uv}; }
};

void AddRect(const Quad& q, Vec2 lo, Vec2 hi, std::vector<UiVertex>& out) {
  const UiVertex a = q.At(lo), b = q.At({lo.x, hi.y}), c = q.At(hi), d = q.At({hi.x, lo.y});
  out.insert(out.end(), {a, b, c, a, c, d});
}

// Where a ray from `c` (inside or on the unit square) at `degrees` leaves the square.
Vec2 Exit(Vec2 c, float degrees) {
  const Vec2 d(std::cos(degrees * kDeg2Rad), std::sin(degrees * kDeg2Rad));
  float best = 1e30f;
  auto consider = [&](float s) {
    // Skips a side the centre itself lies on, whose distance is 0; otherwise a fan from a corner
    // would collapse onto its pivot.
    if (s > 1e-6f && s < best) best = s;
  };
  if (d.x > 1e-9f) consider((1 - c.x) / d.x);
  if (d.x < -1e-9f) consider(-c.x / d.x);
  if (d.y > 1e-9f) consider((1 - c.y) / d.y);
  if (d.y < -1e-9f) consider(-c.y / d.y);
  if (best > 1e29f) return c;
  return glm::clamp(c + d * best, Vec2(0), Vec2(1));
}

// Angles in `ts` are offsets from `start` along `dir`. Corners inside the sweep become extra cuts,
// so no triangle slices across one. From the middle with start -90, dir -1 and sweep 90, the
// bottom-left corner falls at 45, giving cuts 0, 45, 90 and two triangles.
void AddFan(const Quad& q, Vec2 centre, float start, float sweep, float dir, std::vector<UiVertex>& out) {
  std::vector<float> ts{0.0f, sweep};
  const Vec2 corners[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
  for (Vec2 k : corners) {
    const Vec2 v = k - centre;
    if (glm::length(v) < 1e-6f) continue;
    // fmod keeps the sign of its first argument, so a negative offset is moved up into 0..360
    // before the comparison.
    float t = std::fmod((std::atan2(v.y, v.x) * kRad2Deg - start) * dir, 360.0f);
    if (t < 0) t += 360.0f;
    if (t > 1e-4f && t < sweep - 1e-4f) ts.push_back(t);
  }
  std::sort(ts.begin(), ts.end());
  const UiVertex c = q.At(centre);
  for (size_t i = 0; i + 1 < ts.size(); ++i) {
    const UiVertex a = q.At(Exit(centre, start + dir * ts[i]));
    const UiVertex b = q.At(Exit(centre, start + dir * ts[i + 1]));
    out.insert(out.end(), {c, a, b});
  }
}
}  // namespace

void BuildImageTriangles(const UiDrawItem& item, std::vector<UiVertex>& out) {
  const Quad q{item.corners[0], item.corners[3] - item.corners[0], item.corners[1] - item.corners[0]};
  // A NaN would pass through clamp, so an amount that is not finite shows the whole picture.
  const float a = std::isfinite(item.fillAmount) ? std::clamp(item.fillAmount, 0.0f, 1.0f) : 1.0f;
  if (item.imageType != ImageType::Filled || a >= 1) {
    AddRect(q, Vec2(0), Vec2(1), out);
    return;
  }
  if (a <= 0) return;
  const int origin = std::clamp(item.fillOrigin, 0, 3);
  const float dir = item.fillClockwise ? -1.0f : 1.0f;  // clockwise turns towards lower angles
  switch (item.fillMethod) {
    case FillMethod::Horizontal:
      if (origin % 2 == 0)
        AddRect(q, Vec2(0), Vec2(a, 1), out);
      else
        AddRect(q, Vec2(1 - a, 0), Vec2(1), out);
      return;
    case FillMethod::Vertical:
      if (origin % 2 == 0)
        AddRect(q, Vec2(0), Vec2(1, a), out);
      else
        AddRect(q, Vec2(0, 1 - a), Vec2(1), out);
      return;
    case FillMethod::Radial90: {
      // Pivot corner and the lower end of its quarter turn into the box.
      const Vec2 centres[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
      const float low[4] = {0, -90, 180, 90};
      // A clockwise fill starts at the upper end of the quarter: origin 0 at half amount runs from
      // 90 down to 45.
      const float start = item.fillClockwise ? low[origin] + 90 : low[origin];
      AddFan(q, centres[origin], start, 90 * a, dir, out);
      return;
    }
    case FillMethod::Radial180: {
      const Vec2 centres[4] = {{0.5f, 0}, {0, 0.5f}, {0.5f, 1}, {1, 0.5f}};
      const float low[4] = {0, -90, 180, 90};
      const float start = item.fillClockwise ? low[origin] + 180 : low[origin];
      AddFan(q, centres[origin], start, 180 * a, dir, out);
      return;
    }
    case FillMethod::Radial360: {
      const float starts[4] = {-90, 0, 90, 180};  // bottom, right, top, left
      AddFan(q, Vec2(0.5f), starts[origin], 360 * a, dir, out);
      return;
    }
  }
}

}  // namespace eng
