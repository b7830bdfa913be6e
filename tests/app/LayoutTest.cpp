// Every screen and panel, laid out at four window sizes through the real game (the screen tour):
// no two visible texts, buttons or bars overlap, no picture is drawn over one, unless listed
// below, and none leaves the screen. Only
// what is drawn above the last screen-wide cover (a panel's shade, the fade) is looked at: what
// lies under a shade is meant to be covered.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "app/ScreenTour.h"
#include "engine/core/GameObject.h"
#include "engine/render/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiDrawItem.h"
#include "game/flow/LoadingPanel.h"
#include "game/flow/MainUI.h"
#include "tests/support/GameScenario.h"

namespace gs::test {
namespace {

struct Element {
  std::string path;  // object names from the canvas down
  eng::Vec4 box;     // x, y, w, h in pixels
  const eng::GameObject* object = nullptr;
  const eng::GameObject* button = nullptr;  // the button it belongs to, if any
  bool picture = false;                     // a picture drawn over texts and buttons, not one itself
};

// Overlaps that are the design, by a piece of each element's path.
struct Allowed {
  const char* a;
  const char* b;
  const char* why;
};
const Allowed kAllowed[] = {
    // A locked upgrade entry is covered by its dark mask, stars and all.
    {"LevelUpItem", "/Black", "the closed entry's mask lies over its stars"},
    // The boss's health is written on its bar.
    {"BossHp/HpText", "BossHp/Bar", "the health figure sits on the bar"},
};

bool Contains(const std::string& path, const char* piece) { return path.find(piece) != std::string::npos; }

bool IsAllowed(const Element& x, const Element& y) {
  for (const Allowed& a : kAllowed)
    if ((Contains(x.path, a.a) && Contains(y.path, a.b)) || (Contains(x.path, a.b) && Contains(y.path, a.a)))
      return true;
  return false;
}

std::string PathOf(const eng::GameObject* go) {
  std::string path;
  for (const eng::Transform* t = go->transform(); t; t = t->parent()) {
    if (t->gameObject()->GetComponent<eng::Canvas>()) break;
    path = t->gameObject()->name() + (path.empty() ? "" : "/" + path);
  }
  return path;
}

const eng::GameObject* ButtonOf(const eng::GameObject* go) {
  for (const eng::Transform* t = go->transform(); t; t = t->parent())
    if (t->gameObject()->GetComponent<eng::Button>()) return t->gameObject();
  return nullptr;
}

bool IsAncestor(const eng::GameObject* up, const eng::GameObject* down) {
  for (const eng::Transform* t = down->transform(); t; t = t->parent())
    if (t->gameObject() == up) return true;
  return false;
}

// Where the glyphs of a text item land inside its box.
eng::Vec4 InkBox(const eng::UiDrawItem& item) {
  eng::Vec2 size = eng::Text::Measure(item.text, item.fontSize);
  const eng::Vec4 r = item.rect;
  if (item.bestFit || (item.wrap && size.x > r.z)) {
    const float lines = item.bestFit ? 1.0f : std::ceil(size.x / std::max(r.z, 1.0f));
    size = eng::Vec2(std::min(size.x, r.z), std::min(size.y * lines, item.bestFit ? r.w : size.y * lines));
  }
  const int a = static_cast<int>(item.alignment);
  const int column = a % 3, row = a / 3;  // left/centre/right, upper/middle/lower
  const float x = column == 0 ? r.x : column == 1 ? r.x + (r.z - size.x) / 2 : r.x + r.z - size.x;
  const float top = r.y + r.w;
  const float y = row == 0 ? top - size.y : row == 1 ? r.y + (r.w - size.y) / 2 : r.y;
  return eng::Vec4(x, y, size.x, size.y);
}

// Texts, buttons and bars (filled images: the boss's health) in draw order; pictures drawn after
// one of them are kept too, as what could cover it.
std::vector<Element> VisibleElements(int width, int height) {
  std::vector<eng::UiDrawItem> items;
  eng::Canvas::CollectDrawList(items);
  size_t from = 0;
  for (size_t i = 0; i < items.size(); ++i) {
    const eng::UiDrawItem& it = items[i];
    const bool covers = it.kind == eng::UiDrawKind::Image && it.color.a >= 0.3f && it.rect.x <= 1 &&
                        it.rect.y <= 1 && it.rect.x + it.rect.z >= width - 1 &&
                        it.rect.y + it.rect.w >= height - 1;
    if (covers) from = i + 1;
  }
  std::vector<Element> out;
  for (size_t i = from; i < items.size(); ++i) {
    const eng::UiDrawItem& it = items[i];
    const auto* graphic = static_cast<const eng::Graphic*>(eng::ObjectRegistry::Resolve(it.source));
    if (!graphic || it.color.a < 0.05f) continue;
    const eng::GameObject* go = graphic->gameObject();
    if (it.kind == eng::UiDrawKind::Text) {
      if (it.text.empty()) continue;
      out.push_back({PathOf(go), InkBox(it), go, ButtonOf(go)});
    } else if (const auto* button = go->GetComponent<eng::Button>(); button && button->IsInteractable()) {
      out.push_back({PathOf(go), it.rect, go, go});
    } else if (it.imageType == eng::ImageType::Filled) {
      out.push_back({PathOf(go), it.rect, go, ButtonOf(go)});
    } else if (it.color.a >= 0.3f) {
      out.push_back({PathOf(go), it.rect, go, ButtonOf(go), true});
    }
  }
  return out;
}

std::string Box(const eng::Vec4& b) {
  return fmt::format("({:.0f},{:.0f} {:.0f}x{:.0f})", b.x, b.y, b.z, b.w);
}

std::vector<std::string> LayoutFaults(const std::string& where, int width, int height) {
  std::vector<std::string> faults;
  const std::vector<Element> els = VisibleElements(width, height);
  constexpr float kSlack = 2;  // pixels: touching edges are no overlap
  for (const Element& e : els) {
    if (e.picture) continue;
    const eng::Vec4 b = e.box;
    if (b.x < -kSlack || b.y < -kSlack || b.x + b.z > width + kSlack || b.y + b.w > height + kSlack)
      faults.push_back(fmt::format("{}: {} {} leaves the screen", where, e.path, Box(b)));
  }
  for (size_t i = 0; i < els.size(); ++i)
    for (size_t j = i + 1; j < els.size(); ++j) {
      const Element& x = els[i];
      const Element& y = els[j];
      // Two pictures may lie on each other, and a picture under a text is its background: only a
      // picture drawn over a text, button or bar counts.
      if (x.picture || (x.button && x.button == y.button) || IsAncestor(x.object, y.object) ||
          IsAncestor(y.object, x.object))
        continue;
      const float w = std::min(x.box.x + x.box.z, y.box.x + y.box.z) - std::max(x.box.x, y.box.x);
      const float h = std::min(x.box.y + x.box.w, y.box.y + y.box.w) - std::max(x.box.y, y.box.y);
      if (w > kSlack && h > kSlack && !IsAllowed(x, y))
        faults.push_back(fmt::format("{}: {} {} {} {} {}", where, y.path, Box(y.box),
                                     y.picture ? "covers" : "overlaps", x.path, Box(x.box)));
    }
  return faults;
}

struct Size {
  int width, height;
};

class Layout : public ::testing::TestWithParam<Size> {};

TEST_P(Layout, NoTextOrButtonOverlapsAnotherOrLeavesTheScreen) {
  const Size size = GetParam();
  GameScenario game;
  game.Seed(1).Quiet();
  game.Load();
  eng::Screen::SetSize(size.width, size.height);
  std::vector<std::string> faults;
  const app::TourResult tour = app::RunScreenTour([&](const std::string& view) {
    const auto found =
        LayoutFaults(fmt::format("{}x{} {}", size.width, size.height, view), size.width, size.height);
    faults.insert(faults.end(), found.begin(), found.end());
  });
  eng::Screen::ResetToDefaults();
  EXPECT_EQ(tour.mError, "");
  // Every screen the tour promises was seen.
  for (const char* view : {"card_first_start", "tutorial",     "main",
                           "settings",         "shop",         "daily",
                           "weekly",           "rating",       "chart",
                           "upgrade",          "chapter_area", "card_new_team",
                           "card_six_star",    "battle_start", "battle_fight",
                           "battle_boss_bar",  "result_win",   "result_lose",
                           "fade_start",       "fade",         "result_boss",
                           "main_full"})
    EXPECT_NE(std::find(tour.mViews.begin(), tour.mViews.end(), view), tour.mViews.end()) << view;
  std::string all;
  for (const std::string& f : faults) all += f + "\n";
  EXPECT_TRUE(faults.empty()) << all;
}

// Between two battles the black cover lies over the whole screen at every frame of the fade, in and
// out, with nothing drawn over it.
TEST_P(Layout, TheFadeCoversTheWholeScreenAtEveryStep) {
  const Size size = GetParam();
  GameScenario game;
  game.Seed(1).Quiet();
  ASSERT_TRUE(game.Start());
  eng::Screen::SetSize(size.width, size.height);
  game.ui().NextBattle(-1);
  std::vector<std::string> faults;
  float darkest = 0;
  int frames = 0;
  for (; frames < 90 && game.ui().IsNextBattleRunning(); ++frames) {
    game.engine().RunFrames(1);
    const eng::Image* black = LoadingPanel::mInstance ? LoadingPanel::mInstance->mBlackPanel.Get() : nullptr;
    ASSERT_NE(black, nullptr);
    std::vector<eng::UiDrawItem> items;
    eng::Canvas::CollectDrawList(items);
    const auto at = std::find_if(items.begin(), items.end(), [black](const eng::UiDrawItem& it) {
      return eng::ObjectRegistry::Resolve(it.source) == black;
    });
    if (at == items.end() || at->color.a <= 0) continue;
    darkest = std::max(darkest, at->color.a);
    const eng::Vec4 r = at->rect;
    if (r.x > 1 || r.y > 1 || r.x + r.z < size.width - 1 || r.y + r.w < size.height - 1)
      faults.push_back(fmt::format("frame {}: the cover is {}", frames, Box(r)));
    for (auto it = at + 1; it != items.end(); ++it)
      if (it->color.a >= 0.05f)
        if (const auto* g = static_cast<const eng::Graphic*>(eng::ObjectRegistry::Resolve(it->source)))
          faults.push_back(
              fmt::format("frame {}: {} is drawn over the cover", frames, PathOf(g->gameObject())));
  }
  eng::Screen::ResetToDefaults();
  EXPECT_FALSE(game.ui().IsNextBattleRunning()) << "the fade never ended";
  EXPECT_GE(darkest, 0.99f) << "the screen never went black";
  std::string all;
  for (const std::string& f : faults) all += f + "\n";
  EXPECT_TRUE(faults.empty()) << all;
}

INSTANTIATE_TEST_SUITE_P(Sizes, Layout,
                         ::testing::Values(Size{540, 960}, Size{720, 1280}, Size{600, 800}, Size{1080, 2400}),
                         [](const ::testing::TestParamInfo<Size>& info) {
                           return fmt::format("{}x{}", info.param.width, info.param.height);
                         });

}  // namespace
}  // namespace gs::test
