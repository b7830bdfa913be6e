/*
 * Poses a figure's named parts from procedural clips, doing the work lazily. Play picks a clip and
 * snapshots the outgoing pose, and Advance only moves the clock and records the moment and blend
 * weight. LastPose turns that record into a pose at most once per advance, and WritePendingPose
 * applies it to the parts relative to their rest transforms. Bind must have found the parts first,
 * so Play and Advance call it on demand.
 */
#include "engine/anim/MeshAnimPlayer.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <map>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace eng {

namespace {

constexpr float kTau = 2 * kPi;

// Eases in and out between a and b and holds the ends outside 0..1. From 0 to 40 at t = 0.25 the
// weight is 0.0625 * 2.5 = 0.15625, which gives 6.25.
float Smooth(float a, float b, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  t = t * t * (3 - 2 * t);
  return a + (b - a) * t;
}

// Gentle breathing and a slight arm sway.
void IdlePose(float time, float length, FigurePose& p) {
  const float s = std::sin(kTau * time / length);
  p[FigurePart::Body].offset.y = 0.02f * s;
  p[FigurePart::Head].euler.x = 2 * s;
  p[FigurePart::ArmL].euler.z = 3 + 2 * s;
  p[FigurePart::ArmR].euler.z = -3 - 2 * s;
}

// Legs swing in opposite phase, arms against the legs, the body bobs twice per stride.
void WalkPose(float time, float length, FigurePose& p) {
  const float s = std::sin(kTau * time / length);
  p[FigurePart::LegL].euler.x = 30 * s;
  p[FigurePart::LegR].euler.x = -30 * s;
  p[FigurePart::ArmL].euler.x = -25 * s;
  p[FigurePart::ArmR].euler.x = 25 * s;
  p[FigurePart::Body].offset.y = 0.05f * std::fabs(s);
  p[FigurePart::Body].euler.y = 4 * s;
}

// Wind up, strike forward with the right arm, recover; the body twists into the blow.
void AttackPose(float time, float length, FigurePose& p) {
  // Each phase starts at the angles where the one before ended, so the arm does not jump. In a 0.5
  // s clip the strike starts at 0.15 s (u = 0.3) with the arm at 40 and reaches -100 at 0.275 s (u
  // = 0.55). Change a boundary angle in both phases.
  const float u = time / length;
  float arm, twist;
  if (u < 0.3f) {
    arm = Smooth(0, 40, u / 0.3f);
    twist = Smooth(0, 12, u / 0.3f);
  } else if (u < 0.55f) {
    arm = Smooth(40, -100, (u - 0.3f) / 0.25f);
    twist = Smooth(12, -15, (u - 0.3f) / 0.25f);
  } else {
    arm = Smooth(-100, 0, (u - 0.55f) / 0.45f);
    twist = Smooth(-15, 0, (u - 0.55f) / 0.45f);
  }
  p[FigurePart::ArmR].euler.x = arm;
  p[FigurePart::ArmL].euler.x = -0.3f * arm;
  p[FigurePart::Body].euler.y = twist;
  p[FigurePart::LegL].euler.x = -8 * std::sin(kPi * u);
  p[FigurePart::LegR].euler.x = 8 * std::sin(kPi * u);
}

// Topples backwards with the arms thrown up.
void DiePose(float time, float length, FigurePose& p) {
  const float u = std::clamp(time / length, 0.0f, 1.0f);
  p[FigurePart::Body].euler.x = Smooth(0, 75, u);
  p[FigurePart::Body].offset.y = Smooth(0, -0.3f, u);
  p[FigurePart::ArmL].euler.x = Smooth(0, -120, u);
  p[FigurePart::ArmR].euler.x = Smooth(0, -110, u);
  p[FigurePart::Head].euler.x = Smooth(0, 20, u);
}

// Players keep pointers to these entries. A std::map leaves an entry's address alone when others
// are inserted; a container that moves its elements would break them.
std::map<std::string, MeshClip>& Library() {
  static std::map<std::string, MeshClip> clips{
      {"idle", {2.0f, true, IdlePose}},
      {"walk", {0.6f, true, WalkPose}},
      {"attack", {0.5f, false, AttackPose}},
      {"die", {0.6f, false, DiePose}},
  };
  return clips;
}

// Blends Euler angles and offsets component by component, with no shortest-arc handling. A leg at
// 30 degrees going to 0 stands at 22.5 when t = 0.25.
FigurePose Lerp(const FigurePose& a, const FigurePose& b, float t) {
  FigurePose out;
  for (size_t i = 0; i < out.parts.size(); ++i) {
    out.parts[i].euler = a.parts[i].euler + (b.parts[i].euler - a.parts[i].euler) * t;
    out.parts[i].offset = a.parts[i].offset + (b.parts[i].offset - a.parts[i].offset) * t;
  }
  return out;
}

}  // namespace

const std::array<const char*, static_cast<size_t>(FigurePart::Count)>& MeshAnimPlayer::PartNames() {
  static const std::array<const char*, static_cast<size_t>(FigurePart::Count)> names{
      "body", "head", "arm_l", "arm_r", "leg_l", "leg_r"};
  return names;
}

void MeshAnimPlayer::RegisterClip(const std::string& name, MeshClip clip) {
  // The length is a divisor in Advance and in the built-in poses, so a zero or non-finite one
  // would spread NaN into the transforms. A refused clip leaves an entry of that name as it was.
  if (!clip.pose || !std::isfinite(clip.length) || clip.length <= 0) return;
  Library()[name] = std::move(clip);
}

const MeshClip* MeshAnimPlayer::FindClip(const std::string& name) {
  auto it = Library().find(name);
  return it == Library().end() ? nullptr : &it->second;
}

bool MeshAnimPlayer::Play(const std::string& name) {
  const MeshClip* clip = FindClip(name);
  if (!clip) return false;
  if (name == mClip && clip->loop) return true;
  if (!mBound) Bind();
  // Taken before the clip fields change. If a blend is still under way this is the mixed pose, so
  // interrupting it does not snap. With no clip before, the new one starts without a blend.
  mBlendFrom = LastPose();
  mBlendLeft = mClip.empty() ? 0.0f : blendTime;
  mClip = name;
  mClipData = clip;
  mTime = 0;
  return true;
}

MeshAnimPlayer::~MeshAnimPlayer() { Unbind(); }

void MeshAnimPlayer::OnDestroy() { Unbind(); }

void MeshAnimPlayer::Stop() {
  // Drops the owed pose before Apply touches the parts, so the stopped clip is not written over
  // the rest pose.
  mPending = false;
  mClip.clear();
  mClipData = nullptr;
  mTime = 0;
  mBlendLeft = 0;
  mLastPose = {};
  mLastPoseStale = false;
  if (mBound) Apply(mLastPose);
}

bool MeshAnimPlayer::isPlaying() const {
  const MeshClip* clip = mClipData;
  return clip && (clip->loop || mTime < clip->length);
}

void MeshAnimPlayer::Unbind() {
  // The owed pose has to be written while mParts still refers to the parts. A part that has since
  // been given to another player keeps that player's pointer.
  if (mPending) WritePendingPose();
  for (Bound& b : mParts) {
    // A part destroyed this frame is still read until it is freed: it must not point here then.
    auto* t = static_cast<Transform*>(ObjectRegistry::ResolveUnfreed(b.transform.id()));
    if (t && t->pendingPose() == this) t->SetPendingPose(nullptr);
    b = {};
  }
}

void MeshAnimPlayer::Bind() {
  Unbind();
  // Stays set even if no part is found, so the search is not repeated every frame; Rebind clears
  // it to search again.
  mBound = true;
  const auto& names = PartNames();
  for (size_t i = 0; i < names.size(); ++i) {
    // Nearest descendant with the part's name (breadth first), the figure root excluded.
    std::deque<Transform*> open(transform()->children().begin(), transform()->children().end());
    while (!open.empty()) {
      Transform* t = open.front();
      open.pop_front();
      if (t->gameObject()->name() == names[i]) {
        // The transform as it stands now becomes the rest pose. A name that is not found leaves
        // its slot empty, and Apply skips it.
        mParts[i] = {Ref<Transform>(t), t->localPosition(), t->localRotation()};
        t->SetPendingPose(this);
        break;
      }
      for (Transform* c : t->children()) open.push_back(c);
    }
  }
}

void MeshAnimPlayer::Rebind() {
  mBound = false;
  Bind();
}

// Works from the stored rest values, not from the current transform, so applying poses over and
// over does not accumulate.
void MeshAnimPlayer::Apply(const FigurePose& pose) {
  for (size_t i = 0; i < mParts.size(); ++i) {
    Transform* t = mParts[i].transform.Get();
    if (!t) continue;
    // A part already in place is left alone: held poses and resting figures move nothing.
    const Quat q = mParts[i].restRotation * QuatFromEuler(pose.parts[i].euler);
    const Vec3 p = mParts[i].restPosition + pose.parts[i].offset;
    if (t->localRotation() != glm::normalize(q)) t->SetLocalRotation(q);  // it stores it normalised
    if (t->localPosition() != p) t->SetLocalPosition(p);
  }
}

void MeshAnimPlayer::Advance(float dt) {
  const MeshClip* clip = mClipData;
  if (!clip) return;
  if (!mBound) Bind();
  // A negative, infinite or NaN delta counts as no time, and a negative speed as zero, so clips
  // never run backwards.
  const float step = std::isfinite(dt) && dt > 0 ? dt * std::max(0.0f, speed) : 0.0f;
  mTime += step;
  // Looping keeps the remainder: 0.55 s plus 0.1 s in a 0.6 s clip gives 0.05 s. A one-shot stops
  // exactly at its length, which is what makes isPlaying false.
  if (clip->loop)
    mTime = std::fmod(mTime, clip->length);
  else
    mTime = std::min(mTime, clip->length);
  // Only the clip's moment and the blend weight are kept: the pose is worked out when needed.
  mPoseClip = clip;
  mPoseTime = mTime;
  // Tested before the countdown, so the last blended frame still gets its weight of 1. With
  // blendTime 0.12 and a step of 0.03, the first advance leaves 0.09 and a weight of 0.25. The
  // step includes speed, so faster playback also blends faster.
  mPoseBlend = mBlendLeft > 0;
  if (mPoseBlend) {
    mBlendLeft = std::max(0.0f, mBlendLeft - step);
    mPoseWeight = blendTime > 0 ? 1 - mBlendLeft / blendTime : 1.0f;
  }
  mLastPoseStale = true;
  mPending = true;  // written when a part is next read or moved
}

const FigurePose& MeshAnimPlayer::LastPose() {
  if (mLastPoseStale) {
    mLastPoseStale = false;
    FigurePose pose;
    // The clip may have been replaced by a shorter one since the last Advance, so the recorded
    // time is capped again.
    mPoseClip->pose(std::min(mPoseTime, mPoseClip->length), mPoseClip->length, pose);
    mLastPose = mPoseBlend ? Lerp(mBlendFrom, pose, mPoseWeight) : pose;
  }
  return mLastPose;
}

void MeshAnimPlayer::WritePendingPose() {
  mPending = false;
  Apply(LastPose());
}

void MeshAnimPlayer::LateUpdate() { Advance(Time::deltaTime()); }

}  // namespace eng
