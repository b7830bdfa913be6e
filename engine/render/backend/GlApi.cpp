/*
 * Expands the function list into a lookup, a null check and an early return per entry, so loading
 * stops at the first name the loader does not find.
 */
#include "engine/render/backend/GlApi.h"

namespace eng::gfx {

bool GlApi::Load(ProcLoader loader, std::string& missing) {
#define GS_GL_LOAD(type, name)                       \
  name = reinterpret_cast<type>(loader("gl" #name)); \
  if (!name) {                                       \
    missing = "gl" #name;                            \
    return false;                                    \
  }
  GS_GL_FUNCTIONS(GS_GL_LOAD)
#undef GS_GL_LOAD
  return true;
}

}  // namespace eng::gfx
