/*
 * Sets up a pooled ground mark for one fallen unit; the renderer is optional, and colour, material
 * and position are set before the object is activated.
 */
#include "game/presentation/DeadDot.h"

#include "engine/core/GameObject.h"
#include "engine/render/MeshRenderer.h"

namespace gs {

void DeadDot::Place(const eng::Vec3& position, const RobotMaterial& material) {
  if (eng::MeshRenderer* r = mRenderer.Get()) {
    r->SetColor(material.mColor);
    r->SetMaterial(material.mKind);
  }
  transform()->SetPosition(position + mOffset);
  mIsInUse = true;
  gameObject()->SetActive(true);
}

}  // namespace gs
