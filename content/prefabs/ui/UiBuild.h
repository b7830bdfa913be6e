#pragma once
// Small builders for panels: every panel of the game is made of these, in reference units of the
// 1080×1920 portrait canvas.
#include <string>

#include "engine/core/Math.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTypes.h"

namespace gs::content::ui {

struct Box {
  eng::Vec2 anchor{0.5f, 0.5f};
  eng::Vec2 pos{0, 0};
  eng::Vec2 size{100, 100};
  eng::Vec2 pivot{0.5f, 0.5f};
};

eng::RectTransform* Node(const std::string& name, eng::Transform* parent, const Box& box);
// Fills the parent completely.
eng::RectTransform* Stretch(const std::string& name, eng::Transform* parent);
eng::Image* Image(const std::string& name, eng::Transform* parent, const Box& box, eng::Color color,
                  const std::string& picture = "");
eng::Image* FullImage(const std::string& name, eng::Transform* parent, eng::Color color);
eng::Text* Label(const std::string& name, eng::Transform* parent, const Box& box, const std::string& text,
                 float font_size, eng::Color color = eng::Color(1, 1, 1, 1),
                 eng::TextAnchor align = eng::TextAnchor::MiddleCenter);
// A rounded button with a label; returns the button (its label is the child "Text").
eng::Button* Button(const std::string& name, eng::Transform* parent, const Box& box, const std::string& label,
                    eng::Color color, float font_size = 56);

}  // namespace gs::content::ui
