/*
 * Stores a local pose per node and derives world values by walking the parent chain. A change
 * stamps the node with a new version and is not pushed to the children; they notice the newer
 * stamp above them when their matrix is next asked for. World setters convert into the parent's
 * space and store local values. Reparenting updates both sides of the link and moves the subtree
 * into the parent's scene.
 */
#include "engine/core/Transform.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace eng {
namespace {
// Shared by all transforms, so a new stamp is higher than every earlier one. With counters per
// node, a parent's change could hide behind a child's larger number.
uint64_t gVersionCounter = 1;

// Translation, rotation and scale straight into a matrix: the rotation's columns scaled.
Mat4 LocalMatrix(const Vec3& t, const Quat& q, const Vec3& s) {
  const glm::mat3 r = glm::mat3_cast(q);
  // Scaling the columns applies scale first, then rotation, then translation.
  return Mat4(Vec4(r[0] * s.x, 0), Vec4(r[1] * s.y, 0), Vec4(r[2] * s.z, 0), Vec4(t, 1));
}

// parent * local for two affine matrices (bottom rows 0 0 0 1): a 3x3 product and one point.
Mat4 ComposeAffine(const Mat4& parent, const Mat4& local) {
  const glm::mat3 p(parent);
  const glm::mat3 l(local);
  const glm::mat3 m = p * l;
  return Mat4(Vec4(m[0], 0), Vec4(m[1], 0), Vec4(m[2], 0), Vec4(p * Vec3(local[3]) + Vec3(parent[3]), 1));
}

// Inverse of an affine matrix: the 3x3 part inverted, the translation carried through it.
Mat4 InverseAffine(const Mat4& m) {
  const glm::mat3 inv = glm::inverse(glm::mat3(m));
  return Mat4(Vec4(inv[0], 0), Vec4(inv[1], 0), Vec4(inv[2], 0), Vec4(-(inv * Vec3(m[3])), 1));
}

}  // namespace

void Transform::MarkDirty() { mVersion = ++gVersionCounter; }

uint64_t Transform::version() const {
  SettleUp();
  uint64_t v = mVersion;
  // The newest stamp on the chain changes when this node or an ancestor does, so callers can
  // detect movement without building a matrix.
  for (const Transform* p = mParent; p; p = p->mParent) v = std::max(v, p->mVersion);
  return v;
}

void Transform::SetLocalPosition(const Vec3& p) {
  Settle();  // else the owed pose would later overwrite this change
  mLocalPosition = p;
  MarkDirty();
}
void Transform::SetLocalRotation(const Quat& q) {
  Settle();
  // Kept at unit length, so products along the chain stay pure rotations.
  mLocalRotation = glm::normalize(q);
  MarkDirty();
}
void Transform::SetLocalScale(const Vec3& s) {
  mLocalScale = s;
  MarkDirty();
}

const Mat4& Transform::localToWorldMatrix() const {
  Settle();  // the parent's call settles the parents
  if (!mParent) {
    if (mWorldVersion != mVersion) {
      mWorld = LocalMatrix(mLocalPosition, mLocalRotation, mLocalScale);
      mWorldVersion = mVersion;
    }
    return mWorld;
  }
  // Brings the parent up to date first; its mWorldVersion is then the newest version above us.
  const Mat4& parentWorld = mParent->localToWorldMatrix();
  // If this node has stamp 7 and its parent moves from 5 to 8, the maximum becomes 8, differs from
  // the cached 7 and forces a rebuild.
  const uint64_t v = std::max(mVersion, mParent->mWorldVersion);
  if (mWorldVersion != v) {
    mWorld = ComposeAffine(parentWorld, LocalMatrix(mLocalPosition, mLocalRotation, mLocalScale));
    mWorldVersion = v;
  }
  return mWorld;
}

Mat4 Transform::worldToLocalMatrix() const { return InverseAffine(localToWorldMatrix()); }

Vec3 Transform::position() const { return Vec3(localToWorldMatrix()[3]); }

Quat Transform::rotation() const {
  SettleUp();
  Quat q = mLocalRotation;
  // Multiplies the rotations themselves, since the world matrix has scale mixed into its columns.
  for (const Transform* p = mParent; p; p = p->mParent) q = p->mLocalRotation * q;
  return q;
}

Vec3 Transform::lossyScale() const {
  Vec3 s = mLocalScale;
  // A per-axis product, exact only while the axes line up. Under a parent scaled (2, 1, 1), a
  // child turned 90 degrees about Y still reports 2 on x, though the stretch falls on its z.
  for (const Transform* p = mParent; p; p = p->mParent) s *= p->mLocalScale;
  return s;
}

void Transform::SetPosition(const Vec3& p) {
  // Under an unrotated, unscaled parent at (10, 0, 0), world (12, 0, 0) is stored as (2, 0, 0).
  SetLocalPosition(mParent ? Vec3(mParent->worldToLocalMatrix() * Vec4(p, 1)) : p);
}

void Transform::SetRotation(const Quat& q) {
  SetLocalRotation(mParent ? glm::inverse(mParent->rotation()) * q : q);
}

void Transform::SetPositionAndRotation(const Vec3& p, const Quat& q) {
  SettleUp();
  if (mParent) {
    mLocalPosition = Vec3(mParent->worldToLocalMatrix() * Vec4(p, 1));
    mLocalRotation = glm::normalize(glm::inverse(mParent->rotation()) * q);
  } else {
    mLocalPosition = p;
    mLocalRotation = glm::normalize(q);
  }
  // One stamp covers both changes.
  MarkDirty();
}

Vec3 Transform::TransformPoint(const Vec3& p) const { return Vec3(localToWorldMatrix() * Vec4(p, 1)); }
Vec3 Transform::InverseTransformPoint(const Vec3& p) const { return Vec3(worldToLocalMatrix() * Vec4(p, 1)); }

void Transform::Rotate(const Vec3& euler_degrees) {
  // Multiplying on the right turns about the transform's own axes, not the parent's.
  SetLocalRotation(localRotation() * QuatFromEuler(euler_degrees));
}

void Transform::LookAt(const Vec3& world_point, const Vec3& up) {
  const Vec3 d = world_point - position();
  // A point at our own position gives no direction, so the rotation is kept.
  if (glm::length(d) < 1e-6f) return;
  SetRotation(LookRotation(d, up));
}

void Transform::DetachFromParent() {
  if (!mParent) return;
  auto& siblings = mParent->mChildren;
  // Closes the gap with the sibling order kept. Stamping and the active state are left to
  // SetParent.
  siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  mParent = nullptr;
}

void Transform::SetParent(Transform* parent, bool world_position_stays) {
  if (parent == mParent) return;
  if (parent && (parent == this || parent->IsChildOf(this))) return;  // would make a cycle
  SettleUp();
  if (parent) parent->SettleUp();
  // World values must be read before the links change, as they are computed through the old
  // parent.
  const Vec3 wp = position();
  const Quat wr = rotation();
  const Vec3 ws = lossyScale();
  DetachFromParent();
  GameObject* go = gameObject();
  if (parent) {
    parent->mChildren.push_back(this);
    mParent = parent;
    // Children live in their parent's scene.
    Scene* target = parent->gameObject()->scene();
    if (target && go->scene() != target) {
      std::vector<GameObject*> subtree;
      // The subtree is gathered before anything moves, each parent ahead of its descendants, so
      // the new scene's list keeps that order. Detaching to no parent leaves the objects in their
      // current scene.
      std::vector<Transform*> stack{this};
      while (!stack.empty()) {
        Transform* t = stack.back();
        stack.pop_back();
        subtree.push_back(t->gameObject());
        for (Transform* c : t->mChildren) stack.push_back(c);
      }
      for (GameObject* o : subtree) {
        // Release hands over ownership and Adopt takes it at once, so the object is not freed in
        // between.
        if (Scene* from = o->scene()) target->Adopt(from->Release(o));
      }
    }
  }
  // When false, the local values stay as they are and the object may jump in the world.
  if (world_position_stays) {
    mLocalPosition = mParent ? Vec3(mParent->worldToLocalMatrix() * Vec4(wp, 1)) : wp;
    mLocalRotation = mParent ? glm::normalize(glm::inverse(mParent->rotation()) * wr) : wr;
    const Vec3 ps = mParent ? mParent->lossyScale() : Vec3(1);
    // A world scale of 6 under a parent scale of 2 is stored as 3. On an axis where the parent is
    // 0 the world value is kept, avoiding a division by zero.
    mLocalScale =
        Vec3(ps.x != 0 ? ws.x / ps.x : ws.x, ps.y != 0 ? ws.y / ps.y : ws.y, ps.z != 0 ? ws.z / ps.z : ws.z);
  }
  // Needed even when the local values are unchanged: with our stamp at 9 and the old and new
  // parents at 6 and 4, the maximum would stay 9 and the old matrix would be reused.
  MarkDirty();
  // A root has no parent to switch it off, so it passes true.
  go->UpdateActiveInHierarchy(mParent ? mParent->gameObject()->activeInHierarchy() : true);
}

Transform* Transform::Find(std::string_view name) const {
  const size_t slash = name.find('/');
  const std::string_view head = name.substr(0, slash);
  for (Transform* c : mChildren) {
    if (c->gameObject()->IsDestroyed() || c->gameObject()->name() != head) continue;
    if (slash == std::string_view::npos) return c;
    // For "A/B", a child A without a B does not end the search; a later sibling also named A is
    // tried.
    if (Transform* t = c->Find(name.substr(slash + 1))) return t;
  }
  return nullptr;
}

Transform* Transform::root() {
  Transform* t = this;
  while (t->mParent) t = t->mParent;
  return t;
}

bool Transform::IsChildOf(const Transform* other) const {
  // Starts at this node, so a transform counts as its own child, and the chain ends at null.
  for (const Transform* t = this; t; t = t->mParent)
    if (t == other) return true;
  return false;
}

size_t Transform::GetSiblingIndex() const {
  // Roots have no sibling list here and report 0.
  if (!mParent) return 0;
  auto& s = mParent->mChildren;
  return static_cast<size_t>(std::find(s.begin(), s.end(), this) - s.begin());
}

void Transform::SetAsLastSibling() {
  if (!mParent) return;
  auto& s = mParent->mChildren;
  // Reordering does not affect the pose, so no version stamp is needed.
  s.erase(std::remove(s.begin(), s.end(), this), s.end());
  s.push_back(this);
}

void Transform::SetAsFirstSibling() {
  if (!mParent) return;
  auto& s = mParent->mChildren;
  s.erase(std::remove(s.begin(), s.end(), this), s.end());
  // begin() is taken after the erase, which may invalidate earlier iterators.
  s.insert(s.begin(), this);
}

}  // namespace eng
