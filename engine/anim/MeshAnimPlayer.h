#pragma once
// Plays a named clip ("idle", "walk", "attack", "die") on a robot figure built of primitives.
// A clip poses the figure's parts — descendant objects named "body", "head", "arm_l", "arm_r",
// "leg_l", "leg_r" (any of them may be missing) — as local rotations, plus a small position
// offset for the body bob, on top of the rest pose each part had when the player first bound
// to it. The player advances on scaled time in LateUpdate, after game code has moved the
// figure; switching clips blends over a short moment so a unit does not snap from walk to attack.
// The pose is written into the parts only when something reads or moves a part (or what hangs
// below it: a weapon's tip, the drawn frame), so a headless battle nobody looks at poses nothing.
#include <array>
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"

namespace eng {

enum class FigurePart { Body, Head, ArmL, ArmR, LegL, LegR, Count };

// Offsets per part for one moment of a clip.
struct FigurePose {
  struct Part {
    Vec3 euler{0};   // degrees, applied after the rest rotation
    Vec3 offset{0};  // added to the rest local position
  };
  std::array<Part, static_cast<size_t>(FigurePart::Count)> parts{};
  Part& operator[](FigurePart p) { return parts[static_cast<size_t>(p)]; }
  const Part& operator[](FigurePart p) const { return parts[static_cast<size_t>(p)]; }
};

struct MeshClip {
  float length = 1;  // seconds, > 0
  bool loop = true;
  // Fills the pose for `time` seconds into the clip (0..length).
  std::function<void(float time, float length, FigurePose& pose)> pose;
};

class MeshAnimPlayer final : public Component, public PendingPose {
 public:
  ~MeshAnimPlayer() override;
  // The child object names the figure builder gives the parts, in FigurePart order.
  static const std::array<const char*, static_cast<size_t>(FigurePart::Count)>& PartNames();
  // The clip library shared by all players; content may add or replace clips.
  static void RegisterClip(const std::string& name, MeshClip clip);
  static const MeshClip* FindClip(const std::string& name);

  // A looping clip already playing goes on; a one-shot clip (attack) starts again. False for an
  // unknown clip, which leaves the current one playing.
  bool Play(const std::string& name);
  // Back to the rest pose; no clip.
  void Stop();
  const std::string& currentClip() const { return mClip; }
  float time() const { return mTime; }  // seconds into the current clip
  bool isPlaying() const;               // false once a one-shot clip has ended
  // Asks for the line isPlaying and each frame's advance read (a hint; nothing changes).
  void PrefetchState() const { __builtin_prefetch(&mClipData); }

  float speed = 1;          // playback rate, >= 0
  float blendTime = 0.12f;  // seconds to blend from the previous clip's pose

 private:
  // What each frame's advance and isPlaying read sit together beside the component header (the
  // frame walk fetches those lines ahead of the call); the parts and poses, used only when a pose
  // is written, come after.
  // The library entry of mClip: entries are never removed and a re-registered clip is replaced in
  // place, so this stays valid (and current) without a lookup by name every frame.
  const MeshClip* mClipData = nullptr;
  float mTime = 0;
  float mBlendLeft = 0;
  // What the last Advance settled on, for LastPose: the clip, the moment and the blend weight.
  const MeshClip* mPoseClip = nullptr;
  float mPoseTime = 0;
  float mPoseWeight = 1;
  bool mPoseBlend = false;
  bool mLastPoseStale = false;
  bool mBound = false;

 public:
  std::string baseMesh;  // the figure's default mesh, for a display that has none yet

  // Finds the parts again (after the figure was rebuilt); the current pose becomes the rest pose.
  void Rebind();
  // Advances by dt seconds and poses the parts (LateUpdate calls it with the frame's delta).
  void Advance(float dt);
  void LateUpdate() override;
  void OnDestroy() override;
  void WritePendingPose() override;

 private:
  struct Bound {
    Ref<Transform> transform;
    Vec3 restPosition{0};
    Quat restRotation{1, 0, 0, 0};
  };
  void Bind();
  // Writes what is owed and lets go of the parts.
  void Unbind();
  void Apply(const FigurePose& pose);
  // The pose of the last Advance (or the rest pose), worked out on first use.
  const FigurePose& LastPose();

  std::array<Bound, static_cast<size_t>(FigurePart::Count)> mParts{};
  std::string mClip;
  FigurePose mBlendFrom{};
  FigurePose mLastPose{};
};

}  // namespace eng
