#include <cmath>
#include <numbers>

#include "engine/render/Mesh.h"

namespace eng::gfx {

bool MeshData::IsValid() const {
  if (indices.size() % 3 != 0) return false;
  for (uint32_t i : indices)
    if (i >= vertices.size()) return false;
  return true;
}

namespace {

constexpr float kTau = 2.0f * std::numbers::pi_v<float>;

// Adds triangles oriented by their vertex normals, so every generator gets the winding rule right
// without caring in which order it names the corners. Slivers (zero area) are dropped.
struct Builder {
  MeshData mesh;

  // A corner already made with the same position and normal is reused: a lathe's seam and its
  // poles would otherwise hand the vertex shader the same vertex again for every segment.
  uint32_t Vertex(const glm::vec3& p, const glm::vec3& n) {
    const glm::vec3 unit = glm::normalize(n);
    constexpr float kSame = 1e-5f;
    for (size_t i = 0; i < mesh.vertices.size(); ++i) {
      const eng::gfx::Vertex& v = mesh.vertices[i];
      if (glm::all(glm::lessThanEqual(glm::abs(v.position - p), glm::vec3(kSame))) &&
          glm::all(glm::lessThanEqual(glm::abs(v.normal - unit), glm::vec3(kSame))))
        return static_cast<uint32_t>(i);
    }
    mesh.vertices.push_back({p, unit});
    return static_cast<uint32_t>(mesh.vertices.size() - 1);
  }
  void Triangle(uint32_t a, uint32_t b, uint32_t c) {
    const auto& va = mesh.vertices[a];
    const auto& vb = mesh.vertices[b];
    const auto& vc = mesh.vertices[c];
    const glm::vec3 face = glm::cross(vb.position - va.position, vc.position - va.position);
    if (glm::dot(face, face) < 1e-12f) return;
    if (glm::dot(face, va.normal + vb.normal + vc.normal) < 0.0f) std::swap(b, c);
    mesh.indices.insert(mesh.indices.end(), {a, b, c});
  }
  void Quad(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
    Triangle(a, b, c);
    Triangle(a, c, d);
  }
};

// One ring of a shape turned around the Y axis: radius, height and the normal's (radial, y) parts.
struct Row {
  float radius, y, normalRadial, normalY;
};

void Lathe(Builder& b, const std::vector<Row>& rows, int segments) {
  const size_t stride = static_cast<size_t>(segments) + 1;
  std::vector<uint32_t> at;
  at.reserve(rows.size() * stride);
  for (const Row& row : rows) {
    for (int s = 0; s <= segments; ++s) {
      const float t = kTau * static_cast<float>(s % segments) / static_cast<float>(segments);
      const float c = std::cos(t), sn = std::sin(t);
      at.push_back(b.Vertex({row.radius * c, row.y, row.radius * sn},
                            {row.normalRadial * c, row.normalY, row.normalRadial * sn}));
    }
  }
  for (size_t r = 0; r + 1 < rows.size(); ++r) {
    const uint32_t* r0 = &at[r * stride];
    const uint32_t* r1 = r0 + stride;
    for (size_t s = 0; s < static_cast<size_t>(segments); ++s) b.Quad(r0[s], r0[s + 1], r1[s + 1], r1[s]);
  }
}

// A flat cap as a fan from its first rim corner: two triangles fewer than a fan from the centre,
// and no centre vertex.
void Disc(Builder& b, float y, float radius, float normalY, int segments) {
  std::vector<uint32_t> rim;
  rim.reserve(static_cast<size_t>(segments));
  for (int s = 0; s < segments; ++s) {
    const float t = kTau * static_cast<float>(s) / static_cast<float>(segments);
    rim.push_back(b.Vertex({radius * std::cos(t), y, radius * std::sin(t)}, {0, normalY, 0}));
  }
  for (size_t s = 1; s + 1 < rim.size(); ++s) b.Triangle(rim[0], rim[s], rim[s + 1]);
}

void HemisphereRows(std::vector<Row>& rows, int rings, float centreY, bool top) {
  for (int i = 0; i <= rings; ++i) {
    const float phi = (std::numbers::pi_v<float> * 0.5f) * static_cast<float>(top ? i : rings - i) /
                      static_cast<float>(rings);  // 0 at the pole
    const float ny = std::cos(phi) * (top ? 1.0f : -1.0f);
    const float nr = std::sin(phi);
    rows.push_back({0.5f * nr, centreY + 0.5f * ny, nr, ny});
  }
}

}  // namespace

MeshData MakeBox() {
  Builder b;
  const glm::vec3 axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  for (int axis = 0; axis < 3; ++axis) {
    for (float sign : {1.0f, -1.0f}) {
      const glm::vec3 n = axes[axis] * sign;
      const glm::vec3 u = axes[(axis + 1) % 3] * 0.5f;
      const glm::vec3 v = axes[(axis + 2) % 3] * 0.5f;
      const glm::vec3 c = n * 0.5f;
      b.Quad(b.Vertex(c - u - v, n), b.Vertex(c + u - v, n), b.Vertex(c + u + v, n), b.Vertex(c - u + v, n));
    }
  }
  return std::move(b.mesh);
}

MeshData MakeCornerBox() {
  Builder b;
  uint32_t corner[8];
  for (int i = 0; i < 8; ++i) {
    const glm::vec3 p((i & 1) ? 0.5f : -0.5f, (i & 2) ? 0.5f : -0.5f, (i & 4) ? 0.5f : -0.5f);
    corner[i] = b.Vertex(p, p);
  }
  // Corner bits: 1 is +X, 2 is +Y, 4 is +Z; each face lists its four corners around it.
  constexpr int kFaces[6][4] = {{0, 2, 6, 4}, {1, 3, 7, 5}, {0, 1, 5, 4},
                                {2, 3, 7, 6}, {0, 1, 3, 2}, {4, 5, 7, 6}};
  for (const auto& f : kFaces) b.Quad(corner[f[0]], corner[f[1]], corner[f[2]], corner[f[3]]);
  return std::move(b.mesh);
}

MeshData MakeSphere(int segments, int rings) {
  segments = std::max(segments, 3);
  rings = std::max(rings, 2);
  std::vector<Row> rows;
  for (int i = 0; i <= rings; ++i) {
    const float phi = std::numbers::pi_v<float> * static_cast<float>(i) / static_cast<float>(rings);
    rows.push_back({0.5f * std::sin(phi), 0.5f * std::cos(phi), std::sin(phi), std::cos(phi)});
  }
  Builder b;
  Lathe(b, rows, segments);
  return std::move(b.mesh);
}

MeshData MakeCapsule(int segments, int capRings) {
  segments = std::max(segments, 3);
  capRings = std::max(capRings, 1);
  std::vector<Row> rows;
  HemisphereRows(rows, capRings, 0.5f, true);    // pole down to the upper equator
  HemisphereRows(rows, capRings, -0.5f, false);  // lower equator down to the pole
  Builder b;
  Lathe(b, rows, segments);
  return std::move(b.mesh);
}

MeshData MakeCylinder(int segments) {
  segments = std::max(segments, 3);
  Builder b;
  Lathe(b, {{0.5f, 1.0f, 1.0f, 0.0f}, {0.5f, -1.0f, 1.0f, 0.0f}}, segments);
  Disc(b, 1.0f, 0.5f, 1.0f, segments);
  Disc(b, -1.0f, 0.5f, -1.0f, segments);
  return std::move(b.mesh);
}

MeshData MakeCone(int segments) {
  segments = std::max(segments, 3);
  // Side normal of a cone with radius 0.5 and height 1: (1, 0.5) normalised in (radial, y).
  const float len = std::sqrt(1.0f + 0.25f);
  const float nr = 1.0f / len, ny = 0.5f / len;
  Builder b;
  // The apex row has radius 0 but keeps per-segment normals so the side shades smoothly.
  Lathe(b, {{0.0f, 0.5f, nr, ny}, {0.5f, -0.5f, nr, ny}}, segments);
  Disc(b, -0.5f, 0.5f, -1.0f, segments);
  return std::move(b.mesh);
}

MeshData MakePlane() {
  Builder b;
  const glm::vec3 n{0, 1, 0};
  b.Quad(b.Vertex({-0.5f, 0, -0.5f}, n), b.Vertex({0.5f, 0, -0.5f}, n), b.Vertex({0.5f, 0, 0.5f}, n),
         b.Vertex({-0.5f, 0, 0.5f}, n));
  return std::move(b.mesh);
}

int DetailLevelFor(float radiusPixels) {
  // At most a pixel: the coarser outline stays within the edge's own stair step.
  constexpr float kTolerancePixels = 1.0f;
  if (!std::isfinite(radiusPixels)) return 0;
  for (int level = kDetailLevels - 1; level > 0; --level) {
    const float error =
        1.0f - std::cos(std::numbers::pi_v<float> / static_cast<float>(kDetailSegments[level]));
    if (radiusPixels * error <= kTolerancePixels) return level;
  }
  return 0;
}

}  // namespace eng::gfx
