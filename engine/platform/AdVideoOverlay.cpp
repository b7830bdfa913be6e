/*
 * Draws the rewarded video and the mediation test view as canvases on top of the game. Apply turns
 * the network's queued commands into object trees or destroys them, while `gVideo` and `gTest`
 * keep references to the parts that change later. Refresh then recomputes every moving part from
 * the given time and the video's start, so it holds no animation state of its own and can be
 * called any number of times. Buttons only call back into the network: the overlay goes away when
 * the resulting close command returns through Apply, and the reward is decided by the network, not
 * here.
 */
#include "engine/platform/AdVideoOverlay.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/platform/AdNetwork.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace eng {

namespace {

// Above every game canvas, the loading overlay included.
constexpr int kSortOrder = 1000;

// References to the parts of the open video that Refresh updates. An empty `root` means that no
// video is open.
struct Video {
  Ref<GameObject> root;
  Ref<GameObject> close;
  Ref<Text> closeLabel;
  Ref<Text> countdown;
  Ref<Text> caption;
  Ref<Image> progress;
  Ref<RectTransform> robot;
  Ref<RectTransform> sun;
  Ref<RectTransform> coin;
  // In seconds on the clock whose time is passed to Refresh.
  double start = 0;
  double length = 0;
  // Set by the EndCard command, not worked out from the elapsed time, so the reward text cannot
  // appear before the network has granted the reward.
  bool endCard = false;
};
struct TestView {
  Ref<GameObject> root;
  Ref<GameObject> close;
};
Video gVideo;
// Kept apart from the video, so either overlay can open or close without touching the other.
TestView gTest;

// Both anchors share one point, so `pos` is the offset of the node's centre from it. The video's
// close button, anchored at {1, 1} with x -150 and width 220, ends 40 units inside the right edge.
RectTransform* Node(const char* name, Transform* parent, Vec2 anchor, Vec2 pos, Vec2 size) {
  RectTransform* rt = CreateUiObject(name, parent);
  rt->SetAnchors(anchor, anchor);
  rt->SetPivot({0.5f, 0.5f});
  rt->SetAnchoredPosition(pos);
  rt->SetSizeDelta(size);
  return rt;
}

Image* Rect(const char* name, Transform* parent, Vec2 anchor, Vec2 pos, Vec2 size, Color color,
            const char* picture = "") {
  Image* img = Node(name, parent, anchor, pos, size)->gameObject()->AddComponent<Image>();
  img->SetColor(color);
  if (*picture) img->SetPicture(picture);
  // Decoration must not take touches meant for the button it lies on; callers that need touches
  // switch this back on.
  img->SetRaycastTarget(false);
  return img;
}

Text* Label(const char* name, Transform* parent, Vec2 anchor, Vec2 pos, Vec2 size, const std::string& text,
            float font, Color color = Color(1, 1, 1, 1)) {
  Text* t = Node(name, parent, anchor, pos, size)->gameObject()->AddComponent<Text>();
  t->SetText(text);
  t->SetFontSize(font);
  t->SetColor(color);
  t->SetAlignment(TextAnchor::MiddleCenter);
  t->SetRaycastTarget(false);
  return t;
}

// `label` must not be null: it receives the text object so that the caller can change the caption
// later.
Button* MakeButton(const char* name, Transform* parent, Vec2 anchor, Vec2 pos, Vec2 size,
                   const std::string& text, Color color, Text** label) {
  Image* face = Rect(name, parent, anchor, pos, size, color, "rounded_rect");
  // Undoes Rect's default, without which the button would get no touches.
  face->SetRaycastTarget(true);
  Button* b = face->gameObject()->AddComponent<Button>();
  *label = Label("Text", face->transform(), {0.5f, 0.5f}, {0, 0}, size, text, 44);
  return b;
}

// A root canvas with a backdrop that takes every touch.
GameObject* Root(const char* name) {
  Canvas* canvas = CreateCanvas(name, kSortOrder);
  GameObject* go = canvas->gameObject();
  // Keeps the overlay alive when the game loads another scene while it is open.
  DontDestroyOnLoad(go);
  RectTransform* back = CreateUiObject("Backdrop", canvas->transform());
  back->StretchToParent();
  Image* img = back->gameObject()->AddComponent<Image>();
  img->SetColor(Color(0.02f, 0.02f, 0.05f, 0.96f));
  img->SetRaycastTarget(true);
  return go;
}

// Replaces a video that is still open, builds the new tree and ends with a Refresh, which fills in
// the texts and positions for the first frame.
void BuildVideo(AdNetwork& network, double start, double length) {
  if (GameObject* old = gVideo.root.Get()) eng::Destroy(old);
  // Also resets `endCard`, so a new video does not start with the last one's end texts.
  gVideo = {};
  GameObject* root = Root("AdVideoOverlay");
  Transform* t = root->transform();
  const Vec2 mid{0.5f, 0.5f};

  Label("Sponsored", t, {0.5f, 1}, {-300, -90}, {400, 60}, "Rewarded video", 36, Color(1, 1, 1, 0.7f));
  gVideo.countdown = Label("Countdown", t, {0.5f, 1}, {0, -220}, {900, 90}, "", 64);

  // The clip: a little robot hops across a sunny field under a slogan.
  Image* screen = Rect("Screen", t, mid, {0, 80}, {960, 720}, Color(0.35f, 0.62f, 0.95f, 1), "rounded_rect");
  screen->SetRaycastTarget(true);
  Button* click = screen->gameObject()->AddComponent<Button>();
  click->SetTransition(Button::Transition::None);
  // Only posts the click; onRewardedClicked fires when the worker next handles requests.
  click->onClick().AddListener([&network] { network.ClickVideo(); });
  Transform* s = screen->transform();
  gVideo.sun =
      Rect("Sun", s, mid, {-320, 130}, {150, 150}, Color(1, 0.88f, 0.3f, 1), "circle")->rectTransform();
  Rect("Field", s, {0.5f, 0}, {0, 110}, {940, 200}, Color(0.3f, 0.72f, 0.35f, 1), "rounded_rect");
  // An empty parent for the body parts, so Refresh moves the whole robot through this one rect.
  RectTransform* robot = Node("Robot", s, mid, {0, -80}, {160, 220});
  Transform* r = robot->transform();
  Rect("Body", r, mid, {0, -30}, {130, 120}, Color(0.85f, 0.3f, 0.25f, 1), "rounded_rect");
  Rect("Head", r, mid, {0, 70}, {100, 80}, Color(0.9f, 0.9f, 0.95f, 1), "rounded_rect");
  Rect("EyeL", r, mid, {-22, 72}, {20, 20}, Color(0.1f, 0.1f, 0.2f, 1), "circle");
  Rect("EyeR", r, mid, {22, 72}, {20, 20}, Color(0.1f, 0.1f, 0.2f, 1), "circle");
  Rect("Antenna", r, mid, {0, 125}, {14, 30}, Color(0.95f, 0.8f, 0.2f, 1));
  gVideo.robot = robot;
  gVideo.coin = Rect("Coin", s, mid, {260, -40}, {90, 90}, Color(1, 0.8f, 0.15f, 1), "coin")->rectTransform();
  gVideo.caption = Label("Slogan", s, {0.5f, 1}, {0, -90}, {900, 90}, "Merge your robots, win the war!", 52,
                         Color(1, 1, 1, 1));

  Rect("ProgressBack", t, mid, {0, -340}, {960, 24}, Color(1, 1, 1, 0.2f));
  Image* bar = Rect("Progress", t, mid, {0, -340}, {960, 24}, Color(1, 0.85f, 0.2f, 1));
  // The bar keeps its full size and shows a fraction of itself, so it stays lined up with the
  // background of the same rect.
  bar->SetType(ImageType::Filled);
  bar->SetFillMethod(FillMethod::Horizontal);
  bar->SetFillAmount(0);
  gVideo.progress = bar;

  Text* label = nullptr;
  Button* close =
      MakeButton("Close", t, {1, 1}, {-150, -90}, {220, 100}, "Skip", Color(0.3f, 0.3f, 0.35f, 0.9f), &label);
  // Serves as both "Skip" and "Close": before the countdown ends it gives up the reward, on the
  // end card the reward has already been given.
  close->onClick().AddListener([&network] { network.CloseVideo(); });
  gVideo.close = close->gameObject();
  gVideo.closeLabel = label;
  gVideo.root = root;
  gVideo.start = start;
  gVideo.length = length;
  // Must follow the assignments above: Refresh returns at once without `root` and computes from
  // `start` and `length`.
  AdVideoOverlay::Refresh(start);
}

void BuildTestSuite(AdNetwork& network, const std::string& text) {
  if (GameObject* old = gTest.root.Get()) eng::Destroy(old);
  GameObject* root = Root("AdTestSuite");
  Transform* t = root->transform();
  Label("Title", t, {0.5f, 1}, {0, -200}, {1000, 90}, "Mediation test view", 60);
  Text* body = Label("State", t, {0.5f, 0.5f}, {0, 100}, {1000, 900}, text, 40);
  // Overrides Label's centring, which suits a single line but not this list of states.
  body->SetAlignment(TextAnchor::UpperLeft);
  Text* label = nullptr;
  Button* close =
      MakeButton("Close", t, {0.5f, 0}, {0, 220}, {360, 120}, "Close", Color(0.2f, 0.5f, 0.9f, 1), &label);
  close->onClick().AddListener([&network] { network.CloseTestSuite(); });
  gTest.root = root;
  gTest.close = close->gameObject();
}

}  // namespace

void AdVideoOverlay::Apply(AdNetwork& network, const Command& c) {
  switch (c.kind) {
    case Command::Kind::OpenVideo:
      BuildVideo(network, c.now, c.length);
      break;
    case Command::Kind::EndCard:
      gVideo.endCard = true;
      // Switches the texts to the end card at once instead of leaving them to the next Refresh.
      Refresh(c.now);
      break;
    case Command::Kind::CloseVideo:
      // The qualifier is needed: a plain Destroy here would find the class's own function, which
      // takes no argument.
      if (GameObject* go = gVideo.root.Get()) eng::Destroy(go);
      gVideo = {};
      break;
    case Command::Kind::OpenTestSuite:
      BuildTestSuite(network, c.text);
      break;
    case Command::Kind::CloseTestSuite:
      if (GameObject* go = gTest.root.Get()) eng::Destroy(go);
      gTest = {};
      break;
  }
}

// Started at 10 with length 15, a call at 13.2 gives 3.2 elapsed and 11.8 left, so the text reads
// "Reward in 12" and the bar is about 21% full.
void AdVideoOverlay::Refresh(double now) {
  if (!gVideo.root) return;
  // The inner max keeps the upper bound from falling below 0, which std::clamp requires. A time
  // before the start counts as 0 elapsed.
  const double elapsed = std::clamp(now - gVideo.start, 0.0, std::max(gVideo.length, 0.0));
  const double left = std::max(0.0, gVideo.length - elapsed);
  if (Text* t = gVideo.countdown.Get())
    t->SetText(gVideo.endCard ? "Reward earned!"
                              : fmt::format("Reward in {}", static_cast<int>(std::ceil(left))));
  if (Text* t = gVideo.closeLabel.Get()) t->SetText(gVideo.endCard ? "Close" : "Skip");
  if (Image* bar = gVideo.progress.Get())
    bar->SetFillAmount(gVideo.length > 0 ? static_cast<float>(elapsed / gVideo.length) : 1.0f);
  // Not clamped like `elapsed`, so the sun sways and the robot hops on during the end card, while
  // the robot's walk across the field has stopped.
  const float phase = static_cast<float>(now - gVideo.start);
  if (RectTransform* r = gVideo.robot.Get())
    r->SetAnchoredPosition({-280 + 560 * static_cast<float>(elapsed / std::max(gVideo.length, 0.001)),
                            -80 + 40 * std::fabs(std::sin(phase * 5))});
  if (RectTransform* r = gVideo.sun.Get()) r->SetAnchoredPosition({-320 + 20 * std::sin(phase), 130});
  if (RectTransform* r = gVideo.coin.Get())
    r->SetAnchoredPosition({260, -40 + (gVideo.endCard ? 120.0f : 15 * std::sin(phase * 3))});
  if (Text* t = gVideo.caption.Get())
    t->SetText(gVideo.endCard ? "Thanks for watching!" : "Merge your robots, win the war!");
}

void AdVideoOverlay::Destroy() {
  gVideo = {};
  gTest = {};
}

// Null while no video is open; the accessors below follow the same rule for their own overlay.
GameObject* AdVideoOverlay::VideoRoot() { return gVideo.root.Get(); }
GameObject* AdVideoOverlay::CloseButton() { return gVideo.close.Get(); }
GameObject* AdVideoOverlay::TestSuiteRoot() { return gTest.root.Get(); }
GameObject* AdVideoOverlay::TestSuiteCloseButton() { return gTest.close.Get(); }
// Returns the text as Refresh last set it, and an empty string when there is no countdown label.
std::string AdVideoOverlay::CountdownText() {
  const Text* t = gVideo.countdown.Get();
  return t ? t->text() : "";
}

}  // namespace eng
