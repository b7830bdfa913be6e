/*
 * Works out from a recorded frame which neighbouring mesh batches form one draw, and what the
 * whole frame costs in draw calls, instances and triangles.
 */
#include "engine/render/backend/Frame.h"

#include <cstddef>

namespace eng::gfx {

// Needs begin to be a valid index. The result is at least begin + 1, so a loop stepping by it
// always advances.
size_t DrawGroupEnd(const Frame& frame, size_t begin) {
  const MeshBatch& first = *frame.batches[begin];
  size_t end = begin + 1;
  if (!first.shared) return end;
  while (end < frame.batches.size()) {
    const MeshBatch& b = *frame.batches[end];
    if (!b.shared || b.family != first.family || b.material != first.material ||
        b.translucent != first.translucent)
      break;
    ++end;
  }
  return end;
}

RenderStats PlanStats(const Frame& frame) {
  RenderStats s;
  for (size_t g = 0; g < frame.batches.size(); g = DrawGroupEnd(frame, g)) s.drawCalls += 1;
  for (const MeshBatch* b : frame.batches) {
    const auto n = static_cast<uint32_t>(b->instances.size());
    s.instances += n;
    s.triangles += n * b->trianglesPerInstance;
  }
  // Shadows and particles each cost one call and two triangles per instance, or nothing when
  // empty.
  for (const auto count : {frame.shadows.size(), frame.particles.size()}) {
    if (count == 0) continue;
    s.drawCalls += 1;
    s.instances += static_cast<uint32_t>(count);
    s.triangles += 2 * static_cast<uint32_t>(count);
  }
  if (frame.filter != Filter::None) {
    s.drawCalls += 1;
    s.triangles += 1;
  }
  if (!frame.ui.empty()) {
    s.drawCalls += 1;
    // Every four entries count as two triangles, so 12 entries add 6.
    s.triangles += static_cast<uint32_t>(frame.ui.size() / 4) * 2;
  }
  return s;
}

}  // namespace eng::gfx
