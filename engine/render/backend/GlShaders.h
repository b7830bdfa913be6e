#pragma once
// GLSL sources. Written as "#version 330 core" but kept to what GLSL ES 3.00 offers (layout
// locations, instancing, derivatives, gl_VertexID; no geometry shaders, no implicit int to float),
// so a GLES context only swaps the version line and states its precisions (ForApi).
#include <string>

#include "engine/render/RenderTypes.h"

namespace eng::gfx::shaders {

// Vertex attribute locations shared with the VAO setup.
inline constexpr unsigned kPosition = 0, kNormal = 1, kModel0 = 2, kColour = 6;  // meshes (model uses 2..5)
inline constexpr unsigned kCorner = 0, kInstance0 = 2;                           // shadows, particles
inline constexpr unsigned kUiPosition = 0, kUiUv = 1, kUiColour = 2, kUiOutline = 3, kUiParams = 4;

// Parts per row of the shared shapes' part table: four texels each (a part's matrix is affine, so
// its top three rows and its colour), 1600 texels a row (GLES 3.0 promises 2048).
inline constexpr int kPartsPerRow = 400;
inline constexpr int kPartTexels = 4;

// `shared`: the built-in shapes drawn from the shape and part tables instead of attributes.
std::string MeshVertex(bool shared = false);
std::string MeshFragment(MaterialKind material);
std::string ShadowVertex();
std::string ShadowFragment();
std::string ParticleVertex();
std::string ParticleFragment();
std::string UiVertex();
std::string UiFragment();
std::string FilterVertex();
std::string FilterFragment(Filter filters);  // one program per combination of filters

// `source` as the context's GLSL wants it: unchanged for GL 3.3 core, "#version 300 es" with
// high precision for floats, ints and samplers for GLES 3.0.
std::string ForApi(const std::string& source, bool es);

}  // namespace eng::gfx::shaders
