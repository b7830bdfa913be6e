/*
 * Keeps an anchored box and its Transform's local x/y in step, in both directions. Setters first
 * adopt any move made on the Transform, then change the box, then write the new pivot position
 * back; mWrittenLocal remembers the last written value, so a difference from it is an outside
 * move. Sizes are not stored but computed up the parent chain, ending at a root canvas or a rect
 * without a parent rect. Screen queries sync the ancestors first and then go through the world
 * matrix.
 */
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"

namespace eng {
namespace {
bool Finite(Vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }
}  // namespace

RectTransform* RectTransform::Of(GameObject* go) {
  if (!go) return nullptr;
  if (auto* r = go->GetComponent<RectTransform>()) return r;
  return go->AddComponent<RectTransform>();
}

RectTransform* CreateUiObject(std::string name, Transform* parent) {
  GameObject* go = GameObject::Create(std::move(name), parent);
  return go->AddComponent<RectTransform>();
}

RectTransform* RectTransform::parentRect() const {
  const Transform* t = transform();
  if (!t || !t->parent()) return nullptr;
  return t->parent()->gameObject()->GetComponent<RectTransform>();
}

// A disabled or nested canvas does not count: its rect is sized and placed like any other
// element's.
Canvas* RectTransform::drivingCanvas() const {
  Canvas* c = GetComponent<Canvas>();
  return c && c->enabled() && c->isRootCanvas() ? c : nullptr;
}

// Includes a Transform move not yet adopted, without storing it. If 60 was written for an anchored
// x of 10 and a tween has since set 75, this returns 25.
Vec2 RectTransform::anchoredPosition() const {
  if (!mWritten || drivingCanvas()) return mAnchoredPosition;
  const Vec3 lp = transform()->localPosition();
  return mAnchoredPosition + (Vec2(lp) - mWrittenLocal);
}

void RectTransform::SetAnchorMin(Vec2 v) { SetAnchors(v, mAnchorMax); }
void RectTransform::SetAnchorMax(Vec2 v) { SetAnchors(mAnchorMin, v); }

void RectTransform::SetAnchors(Vec2 min, Vec2 max) {
  if (!Finite(min) || !Finite(max)) return;
  // Must come before WriteTransform, which overwrites the Transform's x/y and would lose the
  // pending move.
  AdoptTransformMove();
  mAnchorMin = min;
  mAnchorMax = max;
  WriteTransform();
}

// The anchored position stays as it is, so the box shifts around its pivot: with both anchors at
// one point, taking a 100 wide box from pivot x 0.5 to 0 slides it 50 to the right.
void RectTransform::SetPivot(Vec2 v) {
  if (!Finite(v)) return;
  AdoptTransformMove();
  mPivot = v;
  WriteTransform();
}

void RectTransform::SetAnchoredPosition(Vec2 v) {
  if (!Finite(v)) return;
  // Adopting first lets v replace a pending move; adopted afterwards, the move would be added on
  // top of v.
  AdoptTransformMove();
  mAnchoredPosition = v;
  WriteTransform();
}

void RectTransform::SetSizeDelta(Vec2 v) {
  if (!Finite(v)) return;
  AdoptTransformMove();
  mSizeDelta = v;
  WriteTransform();
}

void RectTransform::SetLayout(Vec2 anchor_min, Vec2 anchor_max, Vec2 pivot, Vec2 anchored_position,
                              Vec2 size_delta) {
  AdoptTransformMove();
  // The anchors are accepted only as a pair, while the other values are checked one by one.
  if (Finite(anchor_min) && Finite(anchor_max)) {
    mAnchorMin = anchor_min;
    mAnchorMax = anchor_max;
  }
  if (Finite(pivot)) mPivot = pivot;
  if (Finite(anchored_position)) mAnchoredPosition = anchored_position;
  if (Finite(size_delta)) mSizeDelta = size_delta;
  WriteTransform();
}

void RectTransform::SetSize(Vec2 size) {
  if (!Finite(size)) return;
  const RectTransform* p = parentRect();
  const Vec2 parentSize = p ? p->size() : Vec2(0);
  // Inverts the formula in size(): for a width of 150 under a 200 wide parent with anchors 0 to 1,
  // sizeDelta becomes -50. The box still follows later changes of the parent's size.
  SetSizeDelta(size - parentSize * (mAnchorMax - mAnchorMin));
}

void RectTransform::StretchToParent() {
  AdoptTransformMove();
  mAnchorMin = Vec2(0);
  mAnchorMax = Vec2(1);
  mAnchoredPosition = Vec2(0);
  mSizeDelta = Vec2(0);
  WriteTransform();
}

Vec2 RectTransform::size() const {
  if (const Canvas* c = drivingCanvas()) return c->canvasSize();
  const RectTransform* p = parentRect();
  const Vec2 parentSize = p ? p->size() : Vec2(0);
  // A 400 wide parent with anchors 0.25 to 0.75 and a sizeDelta of 20 gives 220.
  return parentSize * (mAnchorMax - mAnchorMin) + mSizeDelta;
}

Vec4 RectTransform::rect() const {
  const Vec2 s = size();
  return Vec4(-mPivot.x * s.x, -mPivot.y * s.y, s.x, s.y);
}

Vec2 RectTransform::LocalPivotPosition() const {
  const RectTransform* p = parentRect();
  if (!p) return mAnchoredPosition;
  const Vec4 pr = p->rect();
  const Vec2 parentMin(pr.x, pr.y), parentSize(pr.z, pr.w);
  // The pivot also picks the reference point between the anchors. Anchors 0.5 to 1 with pivot 0.5
  // give 0.75; in a 200 wide parent with a centred pivot that is -100 + 150 = 50, plus the
  // anchored position.
  const Vec2 anchorRef = mAnchorMin + (mAnchorMax - mAnchorMin) * mPivot;
  return parentMin + parentSize * anchorRef + mAnchoredPosition;
}

void RectTransform::AdoptTransformMove() {
  // Before the first write there is nothing to compare with, so a position the Transform already
  // had is replaced, not adopted.
  if (!mWritten || drivingCanvas()) return;
  const Vec2 lp(transform()->localPosition());
  if (lp != mWrittenLocal) {
    mAnchoredPosition += lp - mWrittenLocal;
    // Recorded at once so the same move is not added twice.
    mWrittenLocal = lp;
  }
}

void RectTransform::WriteTransform() {
  if (Canvas* c = drivingCanvas()) {
    c->PlaceOnScreen();
    return;
  }
  Transform* t = transform();
  if (!t) return;
  const Vec2 want = LocalPivotPosition();
  const Vec3 lp = t->localPosition();
  mWrittenLocal = want;
  mWritten = true;
  // Writes only on a real change and keeps z, which the box does not own.
  if (lp.x != want.x || lp.y != want.y) t->SetLocalPosition(Vec3(want, lp.z));
}

void RectTransform::Sync() {
  AdoptTransformMove();
  WriteTransform();
}

void RectTransform::SyncWithParents() {
  // Top-down, so every parent box is placed before its child reads it.
  RectTransform* chain[64];
  // Holds 64 levels counted from this rect upwards; ancestors beyond that are not synced here. The
  // chain also ends at the first parent without a RectTransform.
  int n = 0;
  for (RectTransform* r = this; r && n < 64; r = r->parentRect()) chain[n++] = r;
  while (n > 0) chain[--n]->Sync();
}

std::array<Vec2, 4> RectTransform::GetScreenCorners() {
  SyncWithParents();
  const Vec4 r = rect();
  const Mat4& m = transform()->localToWorldMatrix();
  auto P = [&](float x, float y) { return Vec2(m * Vec4(x, y, 0, 1)); };
  return {P(r.x, r.y), P(r.x, r.y + r.w), P(r.x + r.z, r.y + r.w), P(r.x + r.z, r.y)};
}

// For a rotated box this is the enclosing rectangle: 100 x 100 turned by 45 degrees gives about
// 141 x 141.
Vec4 RectTransform::GetScreenRect() {
  const auto c = GetScreenCorners();
  Vec2 lo = c[0], hi = c[0];
  for (const Vec2& p : c) {
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  return Vec4(lo, hi - lo);
}

bool RectTransform::ScreenToLocal2D(Vec2 screen, Vec2& local) {
  // Overlay UI is seen straight on: only the x/y part of the pose matters.
  const Mat4& m = transform()->localToWorldMatrix();
  const float a = m[0].x, b = m[1].x, c = m[0].y, d = m[1].y;
  // Inverts the 2x2 part of the matrix by its determinant, which is near zero for a collapsed box.
  // With scale 2 and the pivot at (100, 50), screen point (140, 70) becomes q = (40, 20) and local
  // (20, 10).
  const float det = a * d - b * c;
  if (!std::isfinite(det) || std::fabs(det) < 1e-12f) return false;
  const Vec2 q = screen - Vec2(m[3].x, m[3].y);
  local = Vec2((d * q.x - b * q.y) / det, (-c * q.x + a * q.y) / det);
  return Finite(local);
}

bool RectTransform::ScreenPointToLocal(Vec2 screen, Vec2& local) {
  if (!Finite(screen)) return false;
  SyncWithParents();
  return ScreenToLocal2D(screen, local);
}

// A box with zero or negative width or height contains no point.
bool RectTransform::ContainsScreenPoint(Vec2 screen) {
  Vec2 local;
  if (!ScreenPointToLocal(screen, local)) return false;
  const Vec4 r = rect();
  // Half-open on the top/right edges so two touching boxes never both claim a point.
  return local.x >= r.x && local.y >= r.y && local.x < r.x + r.z && local.y < r.y + r.w;
}

bool RectTransformUtility::RectangleContainsScreenPoint(RectTransform* rect, Vec2 screen) {
  return rect && !rect->IsDestroyed() && rect->ContainsScreenPoint(screen);
}

bool RectTransformUtility::ScreenPointToLocalPointInRectangle(RectTransform* rect, Vec2 screen, Vec2& local) {
  return rect && !rect->IsDestroyed() && rect->ScreenPointToLocal(screen, local);
}

}  // namespace eng
