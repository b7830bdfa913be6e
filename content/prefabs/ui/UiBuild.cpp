/*
 * Creates UI objects under a parent, either from a Box or stretched over it, and adds the image,
 * text or button on top. The larger builders reuse the smaller ones: a button is an image with a
 * label as its child.
 */
#include "content/prefabs/ui/UiBuild.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Outline.h"
#include "game/audio/AudioManager.h"

namespace gs::content::ui {

// The anchor is passed for both corners, so the node keeps its fixed size when the parent is
// resized.
eng::RectTransform* Node(const std::string& name, eng::Transform* parent, const Box& box) {
  eng::RectTransform* rt = eng::CreateUiObject(name, parent);
  rt->SetLayout(box.anchor, box.anchor, box.pivot, box.pos, box.size);
  return rt;
}

eng::RectTransform* Stretch(const std::string& name, eng::Transform* parent) {
  eng::RectTransform* rt = eng::CreateUiObject(name, parent);
  rt->StretchToParent();
  return rt;
}

eng::Image* Image(const std::string& name, eng::Transform* parent, const Box& box, eng::Color color,
                  const std::string& picture) {
  eng::Image* img = Node(name, parent, box)->gameObject()->AddComponent<eng::Image>();
  img->SetColor(color);
  if (!picture.empty()) img->SetPicture(picture);
  return img;
}

eng::Image* FullImage(const std::string& name, eng::Transform* parent, eng::Color color) {
  eng::Image* img = Stretch(name, parent)->gameObject()->AddComponent<eng::Image>();
  img->SetColor(color);
  return img;
}

eng::Text* Label(const std::string& name, eng::Transform* parent, const Box& box, const std::string& text,
                 float font_size, eng::Color color, eng::TextAnchor align) {
  eng::Text* t = Node(name, parent, box)->gameObject()->AddComponent<eng::Text>();
  t->SetText(text);
  t->SetFontSize(font_size);
  t->SetColor(color);
  t->SetAlignment(align);
  // Keeps the text from catching clicks meant for the button under it.
  t->SetRaycastTarget(false);
  // Light text gets a dark rim so it stays readable over pale stages and bright cards.
  if (0.3f * color.r + 0.59f * color.g + 0.11f * color.b > 0.6f) {
    // The weights give perceived brightness: yellow (1, 1, 0) reaches 0.89 and gets a rim, while
    // pure red stays at 0.3 and gets none.
    auto* rim = t->gameObject()->AddComponent<eng::Outline>();
    rim->SetEffectColor(eng::Color(0, 0, 0, 0.7f));
    rim->SetEffectDistance(eng::Vec2(3, -3));
  }
  return t;
}

eng::Button* Button(const std::string& name, eng::Transform* parent, const Box& box, const std::string& label,
                    eng::Color color, float font_size) {
  eng::Image* bg = Image(name, parent, box, color, "rounded_rect");
  eng::Button* b = bg->gameObject()->AddComponent<eng::Button>();
  auto* sound = bg->gameObject()->AddComponent<AudioSoundPlay>();
  sound->mAudioClip = "button";
  // The listener tests its Ref on every click, so it does nothing once the sound component is
  // gone.
  b->onClick().AddListener([sound = eng::Ref<AudioSoundPlay>(sound)] {
    if (AudioSoundPlay* s = sound.Get()) s->OnClickPlay();
  });
  eng::Text* t = Label("Text", bg->transform(), Box{{0.5f, 0.5f}, {0, 0}, box.size}, label, font_size);
  // The default white label has brightness 1 and already got its outline in Label; the check
  // prevents a second one.
  if (!t->gameObject()->GetComponent<eng::Outline>()) t->gameObject()->AddComponent<eng::Outline>();
  return b;
}

}  // namespace gs::content::ui
