#pragma once
// A picture of the picture registry with the tint it is shown in: what the overlay's star and
// verdict "images" are.
#include <string>

#include "engine/core/Math.h"
#include "engine/ui/Image.h"

namespace gs {

struct UiSprite {
  std::string mPicture;  // "" draws a plain colour rect
  eng::Color mColor{1, 1, 1, 1};

  void ApplyTo(eng::Image* image) const {
    if (!image) return;
    image->SetPicture(mPicture);
    image->SetColor(mColor);
  }
  bool IsShownBy(const eng::Image* image) const {
    return image && image->picture() == mPicture && image->color() == mColor;
  }
};

}  // namespace gs
