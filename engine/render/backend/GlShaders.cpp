/*
 * Builds the GLSL text for meshes, ground shadows, particles, the UI and the full-screen filter
 * pass. Each function joins kHeader, optional #define lines and a fixed body, so variants of one
 * shader differ only in what stands ahead of that body. The fragment shaders drawn in the world
 * also take in kFog and feed it the vDepth their vertex shader wrote. A vertex and fragment pair
 * is tied by the names and types of its in and out variables, so both sides change together. The
 * text comes out for desktop GL; ForApi turns it into GLES text afterwards.
 */
#include "engine/render/backend/GlShaders.h"

#include <string>
#include <string_view>

#include "engine/render/backend/Frame.h"

namespace eng::gfx::shaders {

namespace {

// Goes first in every Join, because GLSL allows only comments and blank space before #version.
// ForApi looks for exactly this text, so nothing may be put ahead of it.
const char* kHeader = "#version 330 core\nprecision highp float;\n";
// GLES fragment shaders have no default float precision, and lowp samplers by default: the
// distance-field text and the weather filters want full precision.
const char* kEsHeader =
    "#version 300 es\nprecision highp float;\nprecision highp int;\nprecision highp sampler2D;\n";

// Fog by view distance, shared by everything drawn in the world.
const char* kFog = R"(
uniform vec3 uFogColour;
uniform vec2 uFog;  // start distance, 1 / (end - start); 0 turns fog off
float FogAmount(float depth) { return clamp((depth - uFog.x) * uFog.y, 0.0, 1.0); }
)";

// Adds no separators: a part that ends in a #define must bring its own newline, or the next part
// would run into the directive. The pointers are read only during the call, so c_str() of a local
// string will do.
std::string Join(std::initializer_list<const char*> parts) {
  std::string s;
  for (const char* p : parts) s += p;
  return s;
}

}  // namespace

// Both variants define the same Fetch(), so main() doesn't know where its data came from. If
// SHAPE_BITS were 8, gl_VertexID 515 would mean part 2, vertex 3. With 400 parts a row and 4
// texels each, part 401 starts at texel 4 of row 1. The table holds matrix rows while mat4() takes
// columns, hence the transpose; the attributes already carry columns.
std::string MeshVertex(bool shared) {
  // Instanced meshes read their vertex and their part from attributes; shared shapes read both
  // from tables, by an index that names the part and the vertex (see kSharedShapeBits).
  const char* fetch = shared ? R"(
uniform sampler2D uShapes;  // per vertex: position, normal
uniform sampler2D uParts;   // per part: the model matrix's top three rows, colour (kPartTexels each)
void Fetch(out mat4 model, out vec3 position, out vec3 normal, out vec4 colour) {
  int part = gl_VertexID >> SHAPE_BITS;
  int v = gl_VertexID & ((1 << SHAPE_BITS) - 1);
  position = texelFetch(uShapes, ivec2(v * 2, 0), 0).xyz;
  normal = texelFetch(uShapes, ivec2(v * 2 + 1, 0), 0).xyz;
  ivec2 at = ivec2((part % PARTS_PER_ROW) * PART_TEXELS, part / PARTS_PER_ROW);
  model = transpose(mat4(texelFetch(uParts, at, 0), texelFetch(uParts, at + ivec2(1, 0), 0),
                         texelFetch(uParts, at + ivec2(2, 0), 0), vec4(0.0, 0.0, 0.0, 1.0)));
  colour = texelFetch(uParts, at + ivec2(3, 0), 0);
}
)"
                             : R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aModel0;
layout(location = 3) in vec4 aModel1;
layout(location = 4) in vec4 aModel2;
layout(location = 5) in vec4 aModel3;
layout(location = 6) in vec4 aColour;
void Fetch(out mat4 model, out vec3 position, out vec3 normal, out vec4 colour) {
  model = mat4(aModel0, aModel1, aModel2, aModel3);
  position = aPosition;
  normal = aNormal;
  colour = aColour;
}
)";
  // Pasted in from the C++ constants, so that a change to the table layout reaches the shader's
  // addressing too.
  const std::string defines = "#define SHAPE_BITS " + std::to_string(kSharedShapeBits) +
                              "\n#define PARTS_PER_ROW " + std::to_string(kPartsPerRow) +
                              "\n#define PART_TEXELS " + std::to_string(kPartTexels) + "\n";
  // A scale of 2 along x gives a column of squared length 4, so normal.x ends up multiplied by 2 /
  // 4 = 0.5, the inverse scale. The 1e-8 floor avoids a division by zero when an axis is scaled to
  // nothing. The normal leaves here unnormalised. vDepth is view z with its sign kept, so fog
  // needs a view space where z grows away from the camera.
  return Join({kHeader, defines.c_str(), fetch, R"(
uniform mat4 uViewProjection;
uniform mat4 uView;
out vec3 vWorld;
out vec3 vNormal;
flat out vec4 vColour;  // one colour per part: no interpolation to set up
out float vDepth;
void main() {
  mat4 model;
  vec3 position, normal;
  vec4 colour;
  Fetch(model, position, normal, colour);
  vec4 world = model * vec4(position, 1.0);
  // Inverse-transpose of a rotation-and-scale matrix, column by column: m[i] / |m[i]|^2.
  mat3 m = mat3(model);
  vNormal = m[0] * (normal.x / max(dot(m[0], m[0]), 1e-8)) +
            m[1] * (normal.y / max(dot(m[1], m[1]), 1e-8)) +
            m[2] * (normal.z / max(dot(m[2], m[2]), 1e-8));
  vWorld = world.xyz;
  vColour = colour;
  vDepth = (uView * world).z;
  gl_Position = uViewProjection * world;
}
)"});
}

std::string MeshFragment(MaterialKind material) {
  // Any kind other than Flat and Lit ends up unlit, which skips the lighting but still gets fog.
  const char* define = material == MaterialKind::Flat  ? "#define FLAT\n"
                       : material == MaterialKind::Lit ? "#define LIT\n"
                                                       : "#define UNLIT\n";
  // uLightDirection points the way the light travels, hence the minus sign. Ambient is scaled by
  // 1.15 for a face looking straight up, 0.95 for a vertical one and 0.75 for one looking down.
  // The order inside cross() decides which way the flat normal points; swapping it would light
  // faces from behind. Fog comes last, so distant surfaces reach the fog colour whatever their
  // lighting.
  return Join({kHeader, define, kFog, R"(
uniform vec3 uLightDirection;
uniform vec3 uLightColour;
uniform vec3 uAmbient;
in vec3 vWorld;
in vec3 vNormal;
flat in vec4 vColour;
in float vDepth;
layout(location = 0) out vec4 oColour;
void main() {
  vec3 colour = vColour.rgb;
#ifndef UNLIT
#ifdef FLAT
  // Face normal from screen-space derivatives: faceted whatever the mesh's normals are.
  vec3 n = normalize(cross(dFdy(vWorld), dFdx(vWorld)));
#else
  vec3 n = normalize(vNormal);
#endif
  float direct = max(dot(n, -uLightDirection), 0.0);
  float sky = 0.5 + 0.5 * n.y;  // a little more ambient from the sky than from the ground
  colour *= uAmbient * mix(0.75, 1.15, sky) + uLightColour * direct;
#endif
  oColour = vec4(mix(colour, uFogColour, FogAmount(vDepth)), vColour.a);
}
)"});
}

// Lays a quad flat in the XZ plane, with the corner scaled by the radius in w. Without the small
// lift it would share its depth with ground at the same height and flicker. Locations 0 and 2 have
// to agree with kCorner and kInstance0.
std::string ShadowVertex() {
  return Join({kHeader, R"(
layout(location = 0) in vec2 aCorner;
layout(location = 2) in vec4 aPositionRadius;
layout(location = 3) in vec4 aParams;
uniform mat4 uViewProjection;
uniform mat4 uView;
out vec2 vCorner;
out float vOpacity;
out float vDepth;
void main() {
  vec3 world = aPositionRadius.xyz + vec3(aCorner.x, 0.0, aCorner.y) * aPositionRadius.w;
  world.y += 0.01;  // just above the ground it lies on
  vCorner = aCorner;
  vOpacity = aParams.x;
  vDepth = (uView * vec4(world, 1.0)).z;
  gl_Position = uViewProjection * vec4(world, 1.0);
}
)"});
}

// Full strength out to 0.3 of the radius, half at 0.65, nothing from 1.0 on, so the quad's corners
// stay invisible. Fog lowers the alpha instead of tinting the colour: a far shadow fades out and
// leaves the fogged ground as it is.
std::string ShadowFragment() {
  return Join({kHeader, kFog, R"(
in vec2 vCorner;
in float vOpacity;
in float vDepth;
layout(location = 0) out vec4 oColour;
void main() {
  float a = vOpacity * (1.0 - smoothstep(0.3, 1.0, length(vCorner))) * (1.0 - FogAmount(vDepth));
  oColour = vec4(0.06, 0.08, 0.14, a);
}
)"});
}

// Turns each quad to face the camera. GLSL indexes columns first, so uView[0][0], [1][0], [2][0]
// is the matrix's first row: the camera's right axis in world space. The corner is rotated by
// aParams.y radians and scaled by half the size, so corner (1, 0) with size 4 and no rotation
// moves 2 units right. vCorner stays unrotated for the fragment shader's round falloff.
std::string ParticleVertex() {
  return Join({kHeader, R"(
layout(location = 0) in vec2 aCorner;
layout(location = 2) in vec4 aPositionSize;
layout(location = 3) in vec4 aColour;
layout(location = 4) in vec4 aParams;
uniform mat4 uViewProjection;
uniform mat4 uView;
out vec2 vCorner;
out vec4 vColour;
out float vShape;
out float vDepth;
void main() {
  vec3 right = vec3(uView[0][0], uView[1][0], uView[2][0]);
  vec3 up = vec3(uView[0][1], uView[1][1], uView[2][1]);
  float c = cos(aParams.y), s = sin(aParams.y);
  vec2 k = vec2(c * aCorner.x - s * aCorner.y, s * aCorner.x + c * aCorner.y) * 0.5 * aPositionSize.w;
  vec3 world = aPositionSize.xyz + right * k.x + up * k.y;
  vCorner = aCorner;
  vColour = aColour;
  vShape = aParams.x;
  vDepth = (uView * vec4(world, 1.0)).z;
  gl_Position = uViewProjection * vec4(world, 1.0);
}
)"});
}

// A shape above 0.5 fills the whole quad; otherwise it is a disc that softens from 0.15 of the
// radius outwards. Discarded pixels write neither colour nor depth.
std::string ParticleFragment() {
  return Join({kHeader, kFog, R"(
in vec2 vCorner;
in vec4 vColour;
in float vShape;
in float vDepth;
layout(location = 0) out vec4 oColour;
void main() {
  float a = vShape > 0.5 ? 1.0 : 1.0 - smoothstep(0.15, 1.0, length(vCorner));
  a *= vColour.a;
  if (a < 0.004) discard;
  oColour = vec4(mix(vColour.rgb, uFogColour, FogAmount(vDepth)), a);
}
)"});
}

// Maps pixels with y downwards to clip space: on an 800 x 600 screen (0, 0) becomes (-1, 1) and
// (800, 600) becomes (1, -1). uScreen must not be zero. The mode in aParams is interpolated like
// the rest, so all vertices of a triangle need the same one.
std::string UiVertex() {
  return Join({kHeader, R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColour;
layout(location = 3) in vec4 aOutline;
layout(location = 4) in vec4 aParams;  // local x, local y, mode, param
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColour;
out vec4 vOutline;
out vec4 vParams;
void main() {
  vUv = aUv;
  vColour = aColour;
  vOutline = aOutline;
  vParams = aParams;
  gl_Position = vec4(aPosition.x / uScreen.x * 2.0 - 1.0, 1.0 - aPosition.y / uScreen.y * 2.0, 0.0, 1.0);
}
)"});
}

// Modes are told apart at 0.5 and 1.5, halfway between whole numbers, so interpolation error can't
// switch them. For text the param is the outline's width in distance units: 0.2 puts its outer
// edge at 0.3. For a radial fill it is the fraction shown: the middle of the right side has turn
// 0.25, so 0.25 shows the top right quarter.
std::string UiFragment() {
  // The lower limit on w keeps smoothstep's two edges apart, as equal edges are undefined. The cap
  // on aa matters where turn jumps from 1 back to 0: fwidth is huge there and would smear a line
  // along 12 o'clock.
  return Join({kHeader, R"(
uniform sampler2D uPictures;
uniform sampler2D uGlyphs;
in vec2 vUv;
in vec4 vColour;
in vec4 vOutline;
in vec4 vParams;
layout(location = 0) out vec4 oColour;
void main() {
  vec4 colour;
  if (vParams.z > 1.5) {
    // Signed distance text: 0.5 is the edge; the outline is a band further out.
    float d = texture(uGlyphs, vUv).r;
    float w = clamp(fwidth(d) * 0.7, 0.002, 0.25);
    float body = smoothstep(0.5 - w, 0.5 + w, d);
    float ring = smoothstep(0.5 - vParams.w - w, 0.5 - vParams.w + w, d);
    colour = vec4(mix(vOutline.rgb, vColour.rgb, body), mix(vOutline.a * ring, vColour.a, body));
  } else {
    colour = texture(uPictures, vUv) * vColour;
    if (vParams.z > 0.5) {
      // Radial fill: clockwise from 12 o'clock (local y grows downwards).
      vec2 p = vParams.xy - 0.5;
      float turn = fract(atan(p.x, -p.y) / 6.2831853 + 1.0);
      float aa = min(fwidth(turn), 0.02);
      colour.a *= clamp((vParams.w - turn) / max(aa, 1e-4) + 0.5, 0.0, 1.0);
    }
  }
  if (colour.a < 0.002) discard;
  oColour = colour;
}
)"});
}

// Needs no vertex attributes, just a draw of three vertices. Ids 0, 1, 2 give p = (0, 0), (2, 0),
// (0, 2), which land at (-1, -1), (3, -1), (-1, 3) in clip space, so vUv runs from 0 to 1 across
// the visible part.
std::string FilterVertex() {
  return Join({kHeader, R"(
out vec2 vUv;
void main() {
  // One triangle covering the screen.
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
  vUv = p;
  gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)"});
}

// The body fixes the order of effects, not the order of these defines. The wave shifts uv first,
// the crystal bends that result, the scene is sampled once, then snow and rain are laid on top
// using the same shifted uv. With no filter set the scene is simply copied with alpha 1.
std::string FilterFragment(Filter filters) {
  std::string defines;
  if (HasFilter(filters, Filter::Snow)) defines += "#define SNOW\n";
  if (HasFilter(filters, Filter::Crystal)) defines += "#define CRYSTAL\n";
  if (HasFilter(filters, Filter::FlagWave)) defines += "#define FLAG_WAVE\n";
  if (HasFilter(filters, Filter::Rain)) defines += "#define RAIN\n";
  // Hash depends only on its input, so a flake or streak keeps its look while its cell moves.
  // Crystal seeds stay between 0.1 and 0.9 of their cell, and a facet's edge is where the nearest
  // and second nearest seeds are almost equally far. Snow layers use 7, 13 and 19 cells over the
  // height, each with smaller, fainter flakes. The clamp keeps shifted samples inside the scene.
  return Join({kHeader, defines.c_str(), R"(
uniform sampler2D uScene;
uniform float uTime;
uniform vec2 uResolution;
in vec2 vUv;
layout(location = 0) out vec4 oColour;

float Hash(vec2 p) {
  p = fract(p * vec2(123.34, 456.21));
  p += dot(p, p + 45.32);
  return fract(p.x * p.y);
}
vec2 Hash2(vec2 p) {
  float n = Hash(p);
  return vec2(n, Hash(p + n + 17.0));
}

void main() {
  vec2 uv = vUv;
  float aspect = uResolution.x / uResolution.y;
#ifdef FLAG_WAVE
  // A cloth in the wind: two slow crossing waves.
  uv += vec2(sin(uv.y * 9.0 + uTime * 2.2), cos(uv.x * 7.0 + uTime * 1.7)) * 0.0045;
#endif
  vec3 tint = vec3(1.0);
#ifdef CRYSTAL
  // Faceted glass: every pixel samples the scene pulled towards its facet's seed.
  const float kCells = 9.0;
  vec2 q = vec2(uv.x * aspect, uv.y) * kCells;
  vec2 cell = floor(q);
  vec2 f = fract(q);
  float best = 8.0, second = 8.0;
  vec2 toSeed = vec2(0.0);
  for (int j = -1; j <= 1; ++j) {
    for (int i = -1; i <= 1; ++i) {
      vec2 g = vec2(float(i), float(j));
      vec2 o = 0.5 + 0.4 * sin(uTime * 0.3 + 6.2831 * Hash2(cell + g));
      vec2 r = g + o - f;
      float d = dot(r, r);
      if (d < best) { second = best; best = d; toSeed = r; }
      else if (d < second) { second = d; }
    }
  }
  uv += toSeed / kCells * vec2(1.0 / aspect, 1.0) * 0.12;
  float facetEdge = 1.0 - smoothstep(0.0, 0.05, sqrt(second) - sqrt(best));
  tint = vec3(1.07, 0.97, 0.8);  // warm, sandy
#endif
  vec3 c = texture(uScene, clamp(uv, vec2(0.0), vec2(1.0))).rgb * tint;
#ifdef CRYSTAL
  c += facetEdge * 0.08;
#endif
#ifdef SNOW
  c = mix(c, vec3(0.92, 0.95, 1.0), 0.1);
  for (int layer = 0; layer < 3; ++layer) {
    float l = float(layer);
    vec2 s = vec2(uv.x * aspect, uv.y) * (7.0 + l * 6.0);
    s.y += uTime * (1.0 + l * 0.6);  // falling
    s.x += sin(uTime * 0.8 + l * 1.7 + s.y * 0.4) * 0.3;
    vec2 sc = floor(s);
    vec2 off = Hash2(sc + l * 31.0) - 0.5;
    float size = 0.06 + 0.06 * Hash(sc + 3.1) - l * 0.012;
    float d = length(fract(s) - 0.5 - off * 0.7);
    float flake = (1.0 - smoothstep(size * 0.45, size, d)) * step(0.3, Hash(sc + 9.7 + l));
    c = mix(c, vec3(1.0), flake * (0.9 - l * 0.2));
  }
#endif
#ifdef RAIN
  c *= vec3(0.84, 0.88, 0.97);
  for (int layer = 0; layer < 2; ++layer) {
    float l = float(layer);
    vec2 r = vec2((uv.x * aspect + uv.y * 0.2) * (40.0 + l * 25.0), uv.y * (3.0 + l * 1.5));
    r.y += uTime * (6.0 + l * 2.5);
    vec2 rc = floor(r);
    vec2 rf = fract(r);
    float drop = step(0.7, Hash(rc + l * 13.0));
    float along = rf.y - Hash(rc + 5.3) * 0.5;
    float streak = drop * (1.0 - smoothstep(0.04, 0.12, abs(rf.x - 0.5))) *
                   smoothstep(0.0, 0.15, along) * (1.0 - smoothstep(0.3, 0.5, along));
    c = mix(c, vec3(0.85, 0.9, 1.0), streak * (0.5 - l * 0.15));
  }
#endif
  oColour = vec4(c, 1.0);
}
)"});
}

// Text that doesn't begin with kHeader comes back unchanged, so a second call on converted text
// does nothing.
std::string ForApi(const std::string& source, bool es) {
  const std::string_view header(kHeader);
  if (!es || source.compare(0, header.size(), header) != 0) return source;
  return kEsHeader + source.substr(header.size());
}

}  // namespace eng::gfx::shaders
