/*
 * Keeps one list of enabled components per type, for Enabled to hand out. Adding and removing take
 * constant time, but a removal changes the order. A slot of SIZE_MAX means unlisted, which makes
 * repeated calls harmless.
 */
#include "engine/render/MeshRenderer.h"

namespace eng {
namespace {
// Swap-remove keeps enable/disable O(1); each element remembers its slot.
template <class T>
std::vector<T*>& List() {
  static std::vector<T*>* v = new std::vector<T*>;
  return *v;
}
template <class T>
void Add(T* self, size_t& slot) {
  if (slot != SIZE_MAX) return;
  slot = List<T>().size();
  List<T>().push_back(self);
}
template <class T, class SlotOf>
void Remove(size_t& slot, SlotOf slot_of) {
  if (slot == SIZE_MAX) return;
  auto& v = List<T>();
  T* last = v.back();
  v[slot] = last;
  // Removing B from A, B, C, D moves D into slot 1. When the element is itself the last, this
  // writes its own slot, so the reset to SIZE_MAX must come afterwards.
  slot_of(last) = slot;
  v.pop_back();
  slot = SIZE_MAX;
}
}  // namespace

void MeshRenderer::OnEnable() { Add(this, mSlot); }
void MeshRenderer::OnDisable() {
  Remove<MeshRenderer>(mSlot, [](MeshRenderer* m) -> size_t& { return m->mSlot; });
}
const std::vector<MeshRenderer*>& MeshRenderer::Enabled() { return List<MeshRenderer>(); }

void BlobShadow::OnEnable() { Add(this, mSlot); }
void BlobShadow::OnDisable() {
  Remove<BlobShadow>(mSlot, [](BlobShadow* m) -> size_t& { return m->mSlot; });
}
const std::vector<BlobShadow*>& BlobShadow::Enabled() { return List<BlobShadow>(); }

}  // namespace eng
