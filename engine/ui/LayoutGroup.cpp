/*
 * Works out how much space elements need and places a row or column of children from that.
 * ApplyLayout collects the eligible children, then handles x and y as separate passes. A pass
 * reads sizes through ChildSizes, picks a slot for each child and hands it to SetChildAlongAxis,
 * which rewrites the child's anchors, size and position on that axis. Where a group controls its
 * children's sizes, CalcSize and GetLayoutSizes call each other down the hierarchy, so nested
 * groups are measured from the inside out.
 */
#include "engine/ui/LayoutGroup.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace eng {

// Graphics and nested groups are merged by taking the largest value, while a LayoutElement
// replaces the result; with several enabled, the last one to set a value wins. A null rect or an
// axis other than 0 or 1 gives all zeros.
LayoutSizes GetLayoutSizes(const RectTransform* rect, int axis) {
  LayoutSizes s;
  if (!rect || axis < 0 || axis > 1) return s;
  GameObject* go = rect->gameObject();
  for (Graphic* g : go->GetComponents<Graphic>())
    if (g->isActiveAndEnabled()) s.preferred = std::max(s.preferred, g->preferredSize()[axis]);
  for (LayoutGroup* g : go->GetComponents<LayoutGroup>()) {
    if (!g->isActiveAndEnabled()) continue;
    const LayoutSizes gs = g->CalcSize(axis);
    s.min = std::max(s.min, gs.min);
    s.preferred = std::max(s.preferred, gs.preferred);
    s.flexible = std::max(s.flexible, gs.flexible);
  }
  for (LayoutElement* e : go->GetComponents<LayoutElement>()) {
    if (!e->isActiveAndEnabled()) continue;
    if (e->minAlong(axis) >= 0) s.min = e->minAlong(axis);
    if (e->preferredAlong(axis) >= 0) s.preferred = e->preferredAlong(axis);
    if (e->flexibleAlong(axis) >= 0) s.flexible = e->flexibleAlong(axis);
  }
  // Keeps preferred from falling below min, which the interpolation in SetChildrenAlongAxis relies
  // on: min 50 with preferred 30 becomes 50 and 50.
  s.preferred = std::max(s.preferred, s.min);
  return s;
}

std::vector<RectTransform*> LayoutGroup::LayoutChildren() const {
  std::vector<RectTransform*> out;
  for (Transform* t : transform()->children()) {
    GameObject* go = t->gameObject();
    if (!go->activeInHierarchy() || go->IsDestroyed()) continue;
    RectTransform* rt = go->GetComponent<RectTransform>();
    if (!rt) continue;
    // One enabled LayoutElement asking to be ignored is enough; a disabled one has no say.
    bool ignore = false;
    for (LayoutElement* e : go->GetComponents<LayoutElement>())
      ignore = ignore || (e->isActiveAndEnabled() && e->ignoreLayout());
    if (!ignore) out.push_back(rt);
  }
  return out;
}

Vec2 LayoutGroup::OwnSize() const {
  const RectTransform* rt = GetComponent<RectTransform>();
  return rt ? rt->size() : Vec2(0);
}

float LayoutGroup::AlignmentOnAxis(int axis) const {
  return axis == 0 ? AnchorAlongX(mChildAlignment) : AnchorAlongYFromTop(mChildAlignment);
}

// Width 200, padding 10 on both sides and content 100 leave a surplus of 80; an alignment fraction
// of 0.5 then starts the content at 10 + 40 = 50. Content that is too big makes the surplus
// negative and can start before the padding.
float LayoutGroup::StartOffset(int axis, float required_without_padding) const {
  const float required = required_without_padding + (axis == 0 ? mPadding.horizontal() : mPadding.vertical());
  const float surplus = OwnSize()[axis] - required;
  return (axis == 0 ? mPadding.left : mPadding.top) + surplus * AlignmentOnAxis(axis);
}

void LayoutGroup::SetChildAlongAxis(RectTransform* child, int axis, float pos, float size) {
  if (!child || !std::isfinite(pos)) return;
  // Read before the anchors change, because size() depends on them.
  const float keep = child->size()[axis];
  const float s = size >= 0 && std::isfinite(size) ? size : keep;
  Vec2 amin = child->anchorMin(), amax = child->anchorMax(), delta = child->sizeDelta(),
       ap = child->anchoredPosition();
  // Both anchors meet at the left or top edge, so sizeDelta is the size itself. With pos 10, size
  // 40 and a centred pivot, the anchored x is 30 and the anchored y is -30, since y grows upwards.
  const float anchor = axis == 0 ? 0.0f : 1.0f;
  amin[axis] = amax[axis] = anchor;
  delta[axis] = s;
  const Vec2 pivot = child->pivot();
  ap[axis] = axis == 0 ? pos + s * pivot.x : -pos - s * (1 - pivot.y);
  child->SetAnchors(amin, amax);
  child->SetSizeDelta(delta);
  child->SetAnchoredPosition(ap);
}

LayoutSizes HorizontalOrVerticalLayoutGroup::ChildSizes(const RectTransform* child, int axis) const {
  LayoutSizes s;
  if (mControl[axis]) {
    s = GetLayoutSizes(child, axis);
  } else {
    // An uncontrolled child counts with its current size as both min and preferred, so it is never
    // squeezed.
    s.min = s.preferred = child->size()[axis];
  }
  if (mForceExpand[axis]) s.flexible = std::max(s.flexible, 1.0f);
  return s;
}

LayoutSizes HorizontalOrVerticalLayoutGroup::CalcSize(int axis) const {
  const float pad = axis == 0 ? padding().horizontal() : padding().vertical();
  // True when the axis runs across the stacking direction, as x does in a vertical group: needs
  // are then the largest child's, not a sum.
  const bool alongOther = mVertical != (axis == 1);
  LayoutSizes total{pad, pad, 0};
  const std::vector<RectTransform*> children = LayoutChildren();
  for (const RectTransform* c : children) {
    const LayoutSizes s = ChildSizes(c, axis);
    if (alongOther) {
      total.min = std::max(total.min, s.min + pad);
      total.preferred = std::max(total.preferred, s.preferred + pad);
      total.flexible = std::max(total.flexible, s.flexible);
    } else {
      total.min += s.min + mSpacing;
      total.preferred += s.preferred + mSpacing;
      total.flexible += s.flexible;
    }
  }
  // The loop added a gap after each child, the last included. Three children of 20 with spacing 5
  // and padding 10 give 85, less 5 is 80.
  if (!alongOther && !children.empty()) {
    total.min -= mSpacing;
    total.preferred -= mSpacing;
  }
  total.preferred = std::max(total.preferred, total.min);
  return total;
}

void HorizontalOrVerticalLayoutGroup::SetChildrenAlongAxis(int axis,
                                                           const std::vector<RectTransform*>& children) {
  const float size = OwnSize()[axis];
  const float pad = axis == 0 ? padding().horizontal() : padding().vertical();
  const float align = AlignmentOnAxis(axis);
  const bool alongOther = mVertical != (axis == 1);

  if (alongOther) {
    const float inner = size - pad;
    for (RectTransform* c : children) {
      const LayoutSizes s = ChildSizes(c, axis);
      // With size 100 and padding 20, a child preferring 50 gets 50, a flexible one gets 80, and
      // one with min 90 keeps 90. The inner max keeps the upper bound from dropping below the
      // lower, which std::clamp requires.
      const float required = std::clamp(inner, s.min, std::max(s.min, s.flexible > 0 ? size : s.preferred));
      const float start = StartOffset(axis, required);
      if (mControl[axis]) {
        SetChildAlongAxis(c, axis, start, required);
      } else {
        const float offsetInCell = (required - c->size()[axis]) * align;
        SetChildAlongAxis(c, axis, start + offsetInCell);
      }
    }
    return;
  }

  const LayoutSizes total = CalcSize(axis);
  float pos = axis == 0 ? padding().left : padding().top;
  float flexMultiplier = 0;
  const float surplus = size - total.preferred;
  if (surplus > 0) {
    // Spare space either moves the whole block by the alignment or is shared out by flexible
    // weight, never both. The padding comes off because StartOffset adds it again.
    if (total.flexible == 0)
      pos = StartOffset(axis, total.preferred - pad);
    else
      flexMultiplier = surplus / total.flexible;
  }
  float minMaxLerp = 0;
  // When space is short, every child sits at the same fraction between min and preferred: size 150
  // between totals of 100 and 200 gives 0.5. The test avoids dividing by zero.
  if (total.min != total.preferred) minMaxLerp = Clamp01((size - total.min) / (total.preferred - total.min));
  for (RectTransform* c : children) {
    const LayoutSizes s = ChildSizes(c, axis);
    const float childSize = s.min + (s.preferred - s.min) * minMaxLerp + s.flexible * flexMultiplier;
    if (mControl[axis]) {
      SetChildAlongAxis(c, axis, pos, childSize);
    } else {
      const float offsetInCell = (childSize - c->size()[axis]) * align;
      SetChildAlongAxis(c, axis, pos + offsetInCell);
    }
    pos += childSize + mSpacing;
  }
}

void HorizontalOrVerticalLayoutGroup::ApplyLayout() {
  std::vector<RectTransform*> children = LayoutChildren();
  // Reverses only this local list; the hierarchy keeps its order, and the totals from CalcSize do
  // not depend on it.
  if (mReverse) std::reverse(children.begin(), children.end());
  SetChildrenAlongAxis(0, children);
  SetChildrenAlongAxis(1, children);
}

}  // namespace eng
