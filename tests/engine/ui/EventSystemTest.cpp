/*
 * Drives the UI with injected pointer events and checks who receives them. A test queues presses,
 * moves and releases at pixel positions, runs frames so the event system can process them, then
 * looks at click counts, button states, raycast results or a recorded log. Frames matter: a press
 * and its release take effect in separate frames, and the tests look at the state in between. Most
 * expected values follow from which element is on top at the pointer.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "tests/engine/ui/UiTestSupport.h"

using namespace eng;

namespace {
struct EventSystemFixture : ::testing::Test {
  gs::test::UiWorld ui;
  int clicks = 0;
  Button* button = nullptr;
  Vec2 centre;  // of the button, pixels
  // The members are built before this body runs, so the UI exists when the button is added. The
  // button gets the address of `clicks` and counts into it. (540, 960) is the middle of the
  // 1080×1920 reference, where the button sits.
  EventSystemFixture() {
    button = ui.MakeButton("Start", Vec2(0.5f), Vec2(0), Vec2(300, 120), &clicks);
    centre = ui.Px(Vec2(540, 960));
  }
};

// Records the pointer events it gets.
struct Recorder : Component,
                  IPointerDownHandler,
                  IPointerUpHandler,
                  IPointerClickHandler,
                  IBeginDragHandler,
                  IDragHandler,
                  IEndDragHandler {
  // One log for all handlers, so a test can check the order across different kinds of event and
  // not just their number.
  std::vector<std::string> log;
  Vec2 lastDelta{0}, pressPosition{0};
  void OnPointerDown(PointerEventData&) override { log.push_back("down"); }
  void OnPointerUp(PointerEventData&) override { log.push_back("up"); }
  void OnPointerClick(PointerEventData&) override { log.push_back("click"); }
  void OnBeginDrag(PointerEventData& e) override {
    log.push_back("begin");
    // Kept from the start of the drag to show that the event reports where the press began, not
    // where the movement crossed the threshold.
    pressPosition = e.pressPosition;
  }
  void OnDrag(PointerEventData& e) override {
    log.push_back("drag");
    lastDelta = e.delta;
  }
  void OnEndDrag(PointerEventData&) override { log.push_back("end"); }
};
}  // namespace

using UiEvents = EventSystemFixture;

TEST_F(UiEvents, InjectedTapClicksTheButtonOnTheReleaseFrame) {
  // Queues a press and a release together, yet they are seen one frame apart: the first frame
  // shows the button held, the second brings the click.
  InputInjector::Tap(centre);
  ui.world.Frames(1);
  EXPECT_EQ(clicks, 0);
  EXPECT_EQ(button->currentState(), Button::State::Pressed);
  EXPECT_TRUE(EventSystem::IsPointerOverUI());
  ui.world.Frames(1);
  EXPECT_EQ(clicks, 1);
  // Idle frames afterwards must not repeat the click.
  ui.world.Frames(3);
  EXPECT_EQ(clicks, 1);
}

TEST_F(UiEvents, ButtonsThatCannotBeUsedAreNotClickedButStillBlock) {
  struct Case {
    const char* what;
    // A plain function pointer is enough, since the lambdas below capture nothing.
    void (*apply)(Button*);
    bool blocksWorld;
  };
  const std::vector<Case> cases{
      {"not interactable", [](Button* b) { b->SetInteractable(false); }, true},
      {"canvas group not interactable",
       [](Button* b) { b->gameObject()->AddComponent<CanvasGroup>()->SetInteractable(false); }, true},
      {"component disabled", [](Button* b) { b->SetEnabled(false); }, true},
      {"object inactive", [](Button* b) { b->gameObject()->SetActive(false); }, false},
      {"canvas group lets touches through",
       [](Button* b) { b->gameObject()->AddComponent<CanvasGroup>()->SetBlocksRaycasts(false); }, false},
  };
  for (const Case& c : cases) {
    int count = 0;
    Button* b = ui.MakeButton(c.what, Vec2(0, 0), Vec2(200, 200), Vec2(200, 200), &count);
    c.apply(b);
    // Press and release are kept a frame apart so that the blocking is checked while the pointer
    // is down. A disabled button still blocks because its image goes on taking hits, whereas an
    // inactive object or a group that lets raycasts through does not.
    InputInjector::PointerDown(ui.Px(Vec2(200, 200)));
    ui.world.Frames(1);
    EXPECT_EQ(EventSystem::IsPointerOverUI(), c.blocksWorld) << c.what;
    InputInjector::PointerUp(ui.Px(Vec2(200, 200)));
    ui.world.Frames(1);
    EXPECT_EQ(count, 0) << c.what;
    Destroy(b->gameObject());
    // Destroyed objects are freed at the end of a frame, so this one clears the spot before the
    // next case puts its button there.
    ui.world.Frames(1);
  }
  EXPECT_EQ(clicks, 0);
}

TEST_F(UiEvents, NotInteractableButtonShowsTheDisabledTint) {
  button->SetInteractable(false);
  // No frame has run since the change, so state and tint must follow the setter directly.
  EXPECT_EQ(button->currentState(), Button::State::Disabled);
  EXPECT_EQ(button->targetGraphic()->tint(), button->colors().disabledColor);
  button->SetInteractable(true);
  EXPECT_EQ(button->targetGraphic()->tint(), button->colors().normalColor);
}

TEST_F(UiEvents, AnInvisibleHitTargetOverAButtonBlocksIt) {
  // Covers the whole reference area and comes after the button among its siblings, so it is on top
  // wherever the pointer goes.
  RectTransform* blocker = ui.Box("Blocker", nullptr, Vec2(0.5f), Vec2(0.5f), Vec2(0), Vec2(1080, 1920));
  blocker->gameObject()->AddComponent<Graphic>();  // draws nothing, takes hits
  ui.Tap(centre);
  EXPECT_EQ(clicks, 0);
  EXPECT_EQ(EventSystem::RaycastTop(centre), blocker->gameObject());
  std::vector<UiDrawItem> items;
  Canvas::CollectDrawList(items);
  // Being hit and being drawn are separate: the blocker was the top hit above, yet its id must not
  // appear in the draw list.
  for (const UiDrawItem& it : items) EXPECT_NE(it.source, blocker->GetComponent<Graphic>()->GetInstanceID());

  // Without hit-taking the button gets the tap again.
  blocker->GetComponent<Graphic>()->SetRaycastTarget(false);
  ui.Tap(centre);
  EXPECT_EQ(clicks, 1);
}

TEST_F(UiEvents, ADrawsNothingImageStillBlocksAndIsNotDrawn) {
  RectTransform* blocker = ui.Box("Blocker", nullptr, Vec2(0.5f), Vec2(0.5f), Vec2(0), Vec2(400, 400));
  auto* img = blocker->gameObject()->AddComponent<Image>();
  img->SetDrawsNothing(true);
  ui.Tap(centre);
  EXPECT_EQ(clicks, 0);
  std::vector<UiDrawItem> items;
  Canvas::CollectDrawList(items);
  ASSERT_EQ(items.size(), 1u);  // the button's image only
  EXPECT_EQ(items[0].source, button->GetComponent<Image>()->GetInstanceID());
}

TEST_F(UiEvents, ClickNeedsPressAndReleaseOnTheSameButton) {
  int otherClicks = 0;
  ui.MakeButton("Other", Vec2(0.5f), Vec2(0, -400), Vec2(300, 120), &otherClicks);
  // The other button is centred 400 units below the middle: 960 - 400 = 560.
  const Vec2 other = ui.Px(Vec2(540, 560));
  InputInjector::PointerDown(centre);
  InputInjector::PointerMove(other);
  InputInjector::PointerUp(other);
  // Three queued events get three frames, so the release has been handled before the counts are
  // checked.
  ui.world.Frames(3);
  InputInjector::PointerDown(other);
  InputInjector::PointerMove(centre);
  InputInjector::PointerUp(centre);
  ui.world.Frames(3);
  EXPECT_EQ(clicks, 0);
  EXPECT_EQ(otherClicks, 0);
  // Wandering off and back before releasing still clicks.
  InputInjector::PointerDown(centre);
  ui.world.Frames(1);
  InputInjector::PointerMove(other);
  ui.world.Frames(1);
  // Leaving while held shows the normal state, but the press still belongs to this button, so
  // coming back shows it pressed again and the release clicks.
  EXPECT_EQ(button->currentState(), Button::State::Normal);
  InputInjector::PointerMove(centre);
  ui.world.Frames(1);
  EXPECT_EQ(button->currentState(), Button::State::Pressed);
  InputInjector::PointerUp(centre);
  ui.world.Frames(1);
  EXPECT_EQ(clicks, 1);
}

TEST_F(UiEvents, TopmostWinsByCanvasSortOrderThenHierarchy) {
  int later = 0, overlay = 0;
  Button* sibling = ui.MakeButton("Later", Vec2(0.5f), Vec2(0), Vec2(100, 100), &later);
  ui.Tap(centre);
  EXPECT_EQ(later, 1);  // the later sibling is drawn over the first button
  EXPECT_EQ(clicks, 0);

  Canvas* top = CreateCanvas("Popup", 5);
  ui.MakeButton("Overlay", Vec2(0.5f), Vec2(0), Vec2(100, 100), &overlay, top->transform());
  ui.Tap(centre);
  EXPECT_EQ(overlay, 1);

  // The sort order outweighs creation order: the popup was made last but now loses to both buttons
  // of the main canvas.
  top->SetSortOrder(-1);  // now below the main canvas
  ui.Tap(centre);
  EXPECT_EQ(later, 2);
  std::vector<UiRaycastResult> hits;
  EventSystem::RaycastAll(centre, hits);
  // RaycastAll lists the hits from front to back and keeps the covered ones: the later sibling,
  // the first button, then the popup's overlay.
  ASSERT_EQ(hits.size(), 3u);
  EXPECT_EQ(hits[0].gameObject, sibling->gameObject());
  EXPECT_EQ(hits[1].gameObject, button->gameObject());
  EXPECT_EQ(hits[2].canvas, top);
}

TEST_F(UiEvents, PointerOverUIOnlyOverHitTargets) {
  const Vec2 empty = ui.Px(Vec2(100, 1800));
  InputInjector::PointerMove(empty);
  ui.world.Frames(1);
  EXPECT_FALSE(EventSystem::IsPointerOverUI());
  // Hangs from the top-left corner and spans x 0 to 400 and y 1520 to 1920, so the resting pointer
  // at (100, 1800) is inside it.
  RectTransform* deco = ui.Box("Decoration", nullptr, Vec2(0, 1), Vec2(0, 1), Vec2(0), Vec2(400, 400));
  deco->gameObject()->AddComponent<Image>()->SetRaycastTarget(false);
  ui.world.Frames(1);
  EXPECT_FALSE(EventSystem::IsPointerOverUI());
  deco->GetComponent<Image>()->SetRaycastTarget(true);
  // The pointer has not moved since, so the answer must be worked out again each frame and not
  // just on movement.
  ui.world.Frames(1);
  EXPECT_TRUE(EventSystem::IsPointerOverUI());
}

TEST_F(UiEvents, PointerOverUIIsKnownToUpdateCodeOfTheSameFrame) {
  struct Probe : Component {
    std::vector<int> seen;
    void Update() override {
      // Samples just on the frame of a press, so two taps leave two entries. The first needs the
      // event system to have run before Update; otherwise it would still hold the previous frame's
      // answer.
      if (Input::GetMouseButtonDown(0)) seen.push_back(EventSystem::IsPointerOverUI());
    }
  };
  auto* probe = GameObject::Create("probe")->AddComponent<Probe>();
  ui.Tap(centre);
  ui.Tap(ui.Px(Vec2(50, 50)));
  EXPECT_EQ(probe->seen, (std::vector<int>{1, 0}));
}

TEST_F(UiEvents, DragHandlersGetBeginDragEndAndNoClickWhenAnotherObjectDrags) {
  RectTransform* panel = ui.Box("Panel", nullptr, Vec2(0, 0), Vec2(0, 0), Vec2(0), Vec2(500, 500));
  panel->gameObject()->AddComponent<Image>();
  auto* rec = panel->gameObject()->AddComponent<Recorder>();
  const Vec2 start = ui.Px(Vec2(100, 100));
  InputInjector::PointerDown(start);
  ui.world.Frames(1);
  // Adds nothing to the log. The next move, 40 pixels from the start, produces both the begin and
  // the first drag.
  InputInjector::PointerMove(start + Vec2(3, 0));  // under the threshold
  ui.world.Frames(1);
  InputInjector::PointerMove(start + Vec2(40, 0));
  ui.world.Frames(1);
  InputInjector::PointerMove(start + Vec2(60, 5));
  ui.world.Frames(1);
  // The delta is measured from the previous move, not from the press: (60, 5) - (40, 0).
  EXPECT_EQ(rec->lastDelta, Vec2(20, 5));
  EXPECT_EQ(rec->pressPosition, start);
  InputInjector::PointerUp(start + Vec2(60, 5));
  ui.world.Frames(1);
  // The recorder takes both press and drag, so it still gets its click.
  EXPECT_EQ(rec->log, (std::vector<std::string>{"down", "begin", "drag", "drag", "up", "click", "end"}));

  // A drag handler on a parent ends a child button's press: no click.
  auto* parentRec = ui.canvas->gameObject()->AddComponent<Recorder>();
  InputInjector::PointerDown(centre);
  ui.world.Frames(1);
  InputInjector::PointerMove(centre + Vec2(30, 0));
  ui.world.Frames(1);
  // Highlighted rather than Normal: the press was given up, but the pointer is still over the
  // button.
  EXPECT_EQ(button->currentState(), Button::State::Highlighted);
  InputInjector::PointerUp(centre + Vec2(30, 0));
  ui.world.Frames(1);
  EXPECT_EQ(clicks, 0);
  EXPECT_EQ(parentRec->log, (std::vector<std::string>{"begin", "drag", "end"}));
}

TEST_F(UiEvents, SwitchingTheEventSystemOffMidPressLetsGo) {
  InputInjector::PointerDown(centre);
  ui.world.Frames(1);
  ASSERT_EQ(button->currentState(), Button::State::Pressed);
  ui.events->SetEnabled(false);
  // Checked without a frame in between, so switching off must release the press at once. The
  // pointer release that follows then finds nothing to click.
  EXPECT_EQ(button->currentState(), Button::State::Normal);
  EXPECT_FALSE(EventSystem::IsPointerOverUI());
  InputInjector::PointerUp(centre);
  ui.world.Frames(1);
  EXPECT_EQ(clicks, 0);
}

TEST_F(UiEvents, AButtonTintsAGraphicAddedAfterIt) {
  RectTransform* rt = ui.Box("Late", nullptr, Vec2(0), Vec2(0), Vec2(0), Vec2(100, 100));
  auto* b = rt->gameObject()->AddComponent<Button>();
  // The button exists before there is a graphic on its object, so it has to find its target later
  // than its own creation.
  auto* img = rt->gameObject()->AddComponent<Image>();
  b->SetInteractable(false);
  EXPECT_EQ(b->targetGraphic(), img);
  EXPECT_EQ(img->tint(), b->colors().disabledColor);
}

TEST_F(UiEvents, AButtonThatDestroysItselfOnClickIsSafe) {
  // Runs while the click is still being delivered. Destroy marks the object and frees it at the
  // end of the frame, so the button outlives its own callback. The counting listener was added
  // earlier and still gets this click.
  button->onClick().AddListener([this] { Destroy(button->gameObject()); });
  ui.Tap(centre);
  EXPECT_EQ(clicks, 1);
  // The same spot is empty now, so neither the count nor the hover answer may refer to the old
  // button.
  ui.Tap(centre);
  EXPECT_EQ(clicks, 1);
  EXPECT_FALSE(EventSystem::IsPointerOverUI());
}

TEST_F(UiEvents, TouchesClickAndLeaveNoHoverBehind) {
  InputInjector::Tap(centre, PointerKind::Touch);
  ui.world.Frames(2);
  EXPECT_EQ(clicks, 1);
  // A mouse resting here would leave the button highlighted, but a lifted finger is no longer
  // anywhere.
  EXPECT_EQ(button->currentState(), Button::State::Normal);
  // With simulated mouse input off, the second tap can reach the button as a touch alone, and it
  // must still click.
  Input::SetSimulateMouseWithTouches(false);
  InputInjector::Tap(centre, PointerKind::Touch);
  ui.world.Frames(2);
  EXPECT_EQ(clicks, 2);
}

TEST(UiEventsWithoutEventSystem, NothingIsClickedAndNothingIsOverUI) {
  gs::test::TestWorld world;
  UiSystem::Install(world.engine());
  Canvas* canvas = CreateCanvas("Canvas");
  RectTransform* rt = CreateUiObject("b", canvas->transform());
  rt->gameObject()->AddComponent<Image>();
  int clicks = 0;
  rt->gameObject()->AddComponent<Button>()->onClick().AddListener([&] { ++clicks; });
  const Vec2 c(Screen::width() / 2.0f, Screen::height() / 2.0f);
  InputInjector::Tap(c);
  world.Frames(2);
  EXPECT_EQ(clicks, 0);
  EXPECT_FALSE(EventSystem::IsPointerOverUI());
  // The raycast looks at the canvases themselves and needs no event system. That shows the button
  // was under the tap, so the missing click is due to nobody handling the event.
  EXPECT_EQ(EventSystem::RaycastTop(c), rt->gameObject());
}
