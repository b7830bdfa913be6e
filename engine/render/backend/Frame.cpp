#include "engine/render/backend/Frame.h"

namespace eng::gfx {

RenderStats PlanStats(const Frame& frame) {
  RenderStats s;
  for (const MeshBatch* b : frame.batches) {
    const auto n = static_cast<uint32_t>(b->instances.size());
    s.drawCalls += 1;
    s.instances += n;
    s.triangles += n * b->trianglesPerInstance;
  }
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
    s.triangles += static_cast<uint32_t>(frame.ui.size() / 4) * 2;
  }
  return s;
}

}  // namespace eng::gfx
