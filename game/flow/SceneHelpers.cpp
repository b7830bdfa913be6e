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
  t->SetLocalEulerAngles(t->localEulerAngles() + mSpeed * eng::Time::deltaTime());
}

}  // namespace gs
