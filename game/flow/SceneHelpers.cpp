#include "game/flow/SceneHelpers.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace gs {

void DestorySelf::Update() {
  mDelayTime -= eng::Time::deltaTime();
  if (mDelayTime <= 0) eng::Destroy(gameObject());
}

void DonotDestory::Awake() { eng::DontDestroyOnLoad(gameObject()); }

void ImageFadeWithTarget::Update() {
  eng::Image* image = mImage.Get();
  eng::Image* target = mTargetImage.Get();
  if (image && target) image->SetColor(target->color());
}

void LookAtSomeWhere::Update() { transform()->LookAt(mLookAt); }

void RotateSelf::Update() {
  eng::Transform* t = mTransform.Get();
  if (!t || mSpeed == eng::Vec3(0)) return;
  // Angles read back from a rotation fold at 90 degrees about X: keep our own, and start again from
  // the object's rotation when something else turned it (or the object changed).
  if (t != mTurned.Get() || t->localRotation() != mLastRotation) {
    mTurned = t;
    mAngles = t->localEulerAngles();
  }
  mAngles += mSpeed * eng::Time::deltaTime();
  mAngles = glm::mod(mAngles, eng::Vec3(360));
  t->SetLocalEulerAngles(mAngles);
  mLastRotation = t->localRotation();
}

}  // namespace gs
