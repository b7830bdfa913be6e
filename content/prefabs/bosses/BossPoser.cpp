/*
 * Turns limbs toward the pose that the animator's current state asks for. Bind collects the named
 * limbs and their rest rotations once; LateUpdate then reads state and time, samples the matching
 * track and eases each limb toward the result. Bind must run after the figure is built and before
 * anything poses it, since the rotation it finds becomes the rest.
 */
#include "content/prefabs/bosses/BossPoser.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "engine/anim/Animator.h"
#include "engine/anim/MeshAnimPlayer.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace gs::content {

namespace {
// Walks depth first below t, leaving out t itself. Duplicate names are all kept, and out and
// out_names stay parallel by index.
void Collect(eng::Transform* t, const std::set<std::string>& names, std::vector<eng::Transform*>& out,
             std::vector<std::string>& out_names) {
  for (eng::Transform* child : t->children()) {
    const std::string& n = child->gameObject()->name();
    if (names.count(n)) {
      out.push_back(child);
      out_names.push_back(n);
    }
    Collect(child, names, out, out_names);
  }
}
}  // namespace

void BossPoser::Bind() {
  mLimbs.clear();
  if (!mClips) return;
  std::set<std::string> names;
  for (const auto& [state, tracks] : *mClips)
    for (const LimbTrack& track : tracks) names.insert(track.mLimb);
  std::vector<eng::Transform*> found;
  std::vector<std::string> found_names;
  Collect(transform(), names, found, found_names);
  for (size_t i = 0; i < found.size(); ++i)
    mLimbs.push_back({found_names[i], found[i], found[i]->localRotation()});
}

void BossPoser::LateUpdate() {
  const eng::Animator* animator = mAnimator.Get();
  if (!animator || !animator->controller()) return;
  const std::string& state = animator->currentStateName();

  // Runs before the limb check below because champions have no limb clips. A clip starts only when
  // the state name changes; states matching no branch leave the player alone.
  if (eng::MeshAnimPlayer* player = mFigurePlayer.Get(); player && state != mLastState) {
    if (state.rfind("Attack", 0) == 0)
      player->Play("attack");
    else if (state == "Walk")
      player->Play("walk");
    else if (state == "Idle")
      player->Play("idle");
  }
  mLastState = state;
  if (mLimbs.empty() || !mClips) return;

  // Seconds into this play of the clip (looping clips wrap).
  float t = animator->stateTime();
  const int index = animator->controller()->StateIndex(state);
  if (index >= 0) {
    const eng::AnimationClip& clip = animator->controller()->states[static_cast<size_t>(index)].clip;
    // With a length of 2 s, 4.5 s becomes 0.5 s. The length test avoids fmod by zero, which gives
    // NaN.
    if (clip.loop && clip.length > 0) t = std::fmod(t, clip.length);
  }
  const auto it = mClips->find(state);
  const std::vector<LimbTrack>* tracks = it == mClips->end() ? nullptr : &it->second;
  // At 60 frames per second, 14 / 60 closes about 23% of the gap per frame. The clamp stops a long
  // frame from overshooting the goal.
  const float k = std::clamp(eng::Time::deltaTime() * mEaseRate, 0.0f, 1.0f);
  for (Limb& limb : mLimbs) {
    eng::Transform* tr = limb.transform.Get();
    if (!tr) continue;
    eng::Quat goal = limb.rest;
    if (tracks)
      for (const LimbTrack& track : *tracks)
        if (track.mLimb == limb.name) {
          goal = limb.rest * eng::QuatFromEuler(track.mRotation.Sample(t, eng::Vec3(0)));
          break;
        }
    tr->SetLocalRotation(glm::slerp(tr->localRotation(), goal, k));
  }
}

}  // namespace gs::content
