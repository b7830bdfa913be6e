/*
 * Keeps a registry of enabled canvases and turns them into one ordered list of draw items.
 * CollectDrawList first runs layout over the root canvases, then takes the layers from DrawLayers
 * in sort order and walks each one's subtree for visible graphics. A nested canvas is drawn as
 * part of the layer above it unless it overrides sorting, in which case it is a layer of its own.
 * Root canvases are placed and scaled so that world units below them are screen pixels.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/render/Screen.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"

namespace eng {
namespace {
uint64_t gCanvasSequence = 0;

std::vector<Ref<Canvas>>& Registry() {
  static std::vector<Ref<Canvas>> canvases;
  return canvases;
}

Canvas* CanvasOn(const GameObject* go) { return go->GetComponent<Canvas>(); }

// Every canvas above `go` is switched on (a switched-off canvas hides its whole subtree).
bool AncestorsEnabled(const GameObject* go) {
  for (const Transform* t = go->transform()->parent(); t; t = t->parent())
    if (Canvas* c = CanvasOn(t->gameObject()); c && !c->enabled()) return false;
  return true;
}

// Visits parents before children, and siblings in child order, which sets the order of the entries
// within a layer. The effect is passed by value, so what a group changes reaches its own subtree
// but not its siblings.
void Walk(GameObject* go, GameObject* layerRoot, CanvasGroup::Effect effect,
          std::vector<Canvas::GraphicEntry>& out) {
  if (!go->activeInHierarchy() || go->IsDestroyed()) return;
  // A canvas that overrides sorting is walked as its own layer, and entering it here would list
  // its graphics twice. The layer's root is exempt, or such a canvas would stop at itself and
  // yield nothing.
  if (go != layerRoot)
    if (Canvas* c = CanvasOn(go); c && (!c->enabled() || c->overrideSorting())) return;
  // Groups are folded in before any graphic is listed, so a group counts even when it comes after
  // the Graphic on the same object. Alphas multiply: 0.5 under a parent's 0.5 gives 0.25.
  for (const auto& comp : go->components()) {
    CanvasGroup* g = GameObject::As<CanvasGroup>(comp.get());
    if (!g || g->IsDestroyed() || !g->isActiveAndEnabled()) continue;
    // Drops what was inherited, then this group's own values are applied to the fresh effect.
    if (g->ignoreParentGroups()) effect = CanvasGroup::Effect{};
    effect.alpha *= g->alpha();
    effect.interactable = effect.interactable && g->interactable();
    effect.blocksRaycasts = effect.blocksRaycasts && g->blocksRaycasts();
  }
  for (const auto& comp : go->components()) {
    auto* graphic = GameObject::As<Graphic>(comp.get());
    if (graphic && graphic->isActiveAndEnabled() && !graphic->IsDestroyed())
      out.push_back({graphic, effect.alpha, effect.blocksRaycasts});
  }
  // Collecting changes no hierarchy, so the children are walked in place.
  const Transform* t = go->transform();
  for (size_t i = 0; i < t->childCount(); ++i) Walk(t->GetChild(i)->gameObject(), layerRoot, effect, out);
}

// Works from the top down, so a parent's layout has set its children's rects before their own
// groups arrange what is inside them.
void LayoutWalk(GameObject* go) {
  if (!go->activeInHierarchy() || go->IsDestroyed()) return;
  if (auto* rt = go->GetComponent<RectTransform>()) rt->Sync();
  const auto& comps = go->components();
  for (size_t i = 0; i < comps.size(); ++i) {
    LayoutGroup* g = GameObject::As<LayoutGroup>(comps[i].get());
    if (g && !g->IsDestroyed() && g->isActiveAndEnabled()) g->ApplyLayout();
  }
  // Layout moves and sizes rects but never reparents, so the children are walked in place.
  const Transform* t = go->transform();
  for (size_t i = 0; i < t->childCount(); ++i) LayoutWalk(t->GetChild(i)->gameObject());
}
}  // namespace

Canvas* CreateCanvas(std::string name, int sort_order) {
  RectTransform* rt = CreateUiObject(std::move(name));
  // Added before the Canvas, so the scaler is already there when the canvas first places itself in
  // OnEnable.
  rt->gameObject()->AddComponent<CanvasScaler>();
  Canvas* c = rt->gameObject()->AddComponent<Canvas>();
  c->SetSortOrder(sort_order);
  return c;
}

void Canvas::Awake() {
  // Breaks ties in DrawLayers: of two canvases with the same sort order, the one that woke first
  // comes first.
  mSequence = ++gCanvasSequence;
  RectTransform::Of(gameObject());
}

void Canvas::OnEnable() {
  Registry().push_back(Ref<Canvas>(this));
  PlaceOnScreen();  // world space below is screen pixels from the start
}

void Canvas::OnDisable() {
  // Compares ids to find this canvas, and clears out entries whose canvas is gone in the same
  // pass.
  std::erase_if(Registry(), [this](const Ref<Canvas>& r) { return r.id() == GetInstanceID() || !r.Get(); });
}

bool Canvas::isRootCanvas() const {
  for (const Transform* t = transform()->parent(); t; t = t->parent())
    if (CanvasOn(t->gameObject())) return false;
  return true;
}

Canvas* Canvas::rootCanvas() {
  Canvas* root = this;
  // Climbs to the very top without stopping, so the last canvas found is the outermost one,
  // enabled or not.
  for (const Transform* t = transform()->parent(); t; t = t->parent())
    if (Canvas* c = CanvasOn(t->gameObject())) root = c;
  return root;
}

float Canvas::scaleFactor() const {
  const Canvas* root = const_cast<Canvas*>(this)->rootCanvas();
  const CanvasScaler* scaler = root->GetComponent<CanvasScaler>();
  if (!scaler || !scaler->enabled()) return 1;
  const float s = scaler->ScaleFor(Vec2(Screen::width(), Screen::height()));
  // canvasSize divides by this value, so a zero, negative or non-finite scale becomes 1.
  return std::isfinite(s) && s > 1e-6f ? s : 1.0f;
}

// A 1920 x 1080 screen at scale 2 gives a canvas of 960 x 540 units.
Vec2 Canvas::canvasSize() const { return Vec2(Screen::width(), Screen::height()) / scaleFactor(); }

void Canvas::PlaceOnScreen() {
  if (!isRootCanvas()) return;
  Transform* t = transform();
  RectTransform* rt = GetComponent<RectTransform>();
  const Vec2 pivot = rt ? rt->pivot() : Vec2(0.5f);
  // The pivot's place in pixels: a pivot of 0.5, 0.5 on a 1920 x 1080 screen puts the transform at
  // 960, 540.
  const Vec3 want(pivot.x * static_cast<float>(Screen::width()),
                  pivot.y * static_cast<float>(Screen::height()), 0);
  const float s = scaleFactor();
  const Vec3 parentScale = t->parent() ? t->parent()->lossyScale() : Vec3(1);
  auto safeDiv = [](float a, float b) { return std::fabs(b) > 1e-9f ? a / b : a; };
  // Cancels the parent's scale so the canvas ends up at s in world space: s = 2 under a parent
  // scaled 0.5 needs a local scale of 4. A parent scale near zero cannot be cancelled, so s is
  // used as it is.
  const Vec3 wantLocalScale(safeDiv(s, parentScale.x), safeDiv(s, parentScale.y), safeDiv(s, parentScale.z));
  // Each part is written only when it differs, so a canvas already in place is not touched.
  if (glm::length(t->position() - want) > 1e-4f) t->SetPosition(want);
  if (t->rotation() != Quat(1, 0, 0, 0)) t->SetRotation(Quat(1, 0, 0, 0));
  if (glm::length(t->localScale() - wantLocalScale) > 1e-7f) t->SetLocalScale(wantLocalScale);
}

std::vector<Canvas*> Canvas::DrawLayers() {
  auto& reg = Registry();
  // Must come before the loop, which uses each r.Get() without a null test.
  std::erase_if(reg, [](const Ref<Canvas>& r) { return !r.Get(); });
  std::vector<Canvas*> layers;
  for (auto& r : reg) {
    Canvas* c = r.Get();
    if (!c->isActiveAndEnabled() || c->gameObject()->IsDestroyed()) continue;
    // An overriding canvas is not reached through its parent's walk, so a switched-off canvas
    // above it has to be looked for here.
    if (c->isRootCanvas() || (c->mOverrideSorting && AncestorsEnabled(c->gameObject()))) layers.push_back(c);
  }
  std::sort(layers.begin(), layers.end(), [](const Canvas* a, const Canvas* b) {
    // Sequence numbers differ between canvases, so the order is fully decided even though
    // std::sort is not stable.
    return a->mSortOrder != b->mSortOrder ? a->mSortOrder < b->mSortOrder : a->mSequence < b->mSequence;
  });
  return layers;
}

void Canvas::ForceUpdateCanvases() {
  // Roots are enough, because LayoutWalk goes down through nested canvases as well; starting from
  // those too would lay them out twice.
  for (Canvas* c : DrawLayers())
    if (c->isRootCanvas()) LayoutWalk(c->gameObject());
}

void Canvas::CollectGraphics(std::vector<GraphicEntry>& out) {
  const Transform* parent = transform()->parent();
  // Walk applies groups from this object down, so the effect of those above the canvas has to be
  // passed in as the start value.
  Walk(gameObject(), gameObject(), CanvasGroup::EffectOn(parent ? parent->gameObject() : nullptr), out);
}

void Canvas::CollectDrawList(std::vector<UiDrawItem>& out) {
  // Layout comes first so that the draw items are built from up-to-date rects.
  ForceUpdateCanvases();
  std::vector<GraphicEntry> entries;
  for (Canvas* layer : DrawLayers()) {
    entries.clear();
    layer->CollectGraphics(entries);
    UiDrawContext ctx;
    ctx.sortOrder = layer->mSortOrder;
    for (const GraphicEntry& e : entries) {
      // Filtered here and not in Walk, so CollectGraphics still reports graphics that draw
      // nothing.
      if (e.graphic->drawsNothing()) continue;
      ctx.alpha = e.alpha;
      e.graphic->AppendDrawItems(out, ctx);
    }
  }
}

}  // namespace eng
