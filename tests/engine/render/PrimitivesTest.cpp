#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <string>

#include "engine/render/Mesh.h"

using namespace eng::gfx;

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// Signed volume by the divergence theorem; positive only when every face winds outwards.
float SignedVolume(const MeshData& m) {
  double v = 0;
  for (size_t i = 0; i < m.indices.size(); i += 3) {
    const glm::vec3 a = m.vertices[m.indices[i]].position;
    const glm::vec3 b = m.vertices[m.indices[i + 1]].position;
    const glm::vec3 c = m.vertices[m.indices[i + 2]].position;
    v += glm::dot(a, glm::cross(b, c)) / 6.0;
  }
  return static_cast<float>(v);
}

struct Shape {
  std::string name;
  std::function<MeshData()> make;
  float exactVolume;  // of the smooth shape; 0 for open shapes
  glm::vec3 extent;   // half size of the bounding box
};

class Primitives : public ::testing::TestWithParam<Shape> {};

TEST_P(Primitives, TrianglesWindOutwardAndNormalsAreUnit) {
  const MeshData m = GetParam().make();
  ASSERT_TRUE(m.IsValid());
  ASSERT_GT(m.TriangleCount(), 0u);
  for (const auto& v : m.vertices) EXPECT_NEAR(glm::length(v.normal), 1.0f, 1e-4f);
  for (size_t i = 0; i < m.indices.size(); i += 3) {
    const auto& a = m.vertices[m.indices[i]];
    const auto& b = m.vertices[m.indices[i + 1]];
    const auto& c = m.vertices[m.indices[i + 2]];
    const glm::vec3 face = glm::cross(b.position - a.position, c.position - a.position);
    ASSERT_GT(glm::dot(face, a.normal + b.normal + c.normal), 0.0f)
        << GetParam().name << " triangle " << i / 3;
  }
}

TEST_P(Primitives, ClosedShapesEncloseTheirVolumeAndFitTheirBounds) {
  const Shape& s = GetParam();
  const MeshData m = s.make();
  glm::vec3 lo(1e9f), hi(-1e9f);
  for (const auto& v : m.vertices) {
    lo = glm::min(lo, v.position);
    hi = glm::max(hi, v.position);
  }
  for (int k = 0; k < 3; ++k) {  // round shapes touch their box only where a segment lands
    EXPECT_NEAR(hi[k], s.extent[k], 0.03f) << s.name;
    EXPECT_NEAR(lo[k], -s.extent[k], 0.03f) << s.name;
  }
  if (s.exactVolume == 0) return;
  // Faceted shapes are a little smaller than the smooth ones; a missing cap or an inverted face
  // would be far off.
  const float v = SignedVolume(m);
  EXPECT_GT(v, s.exactVolume * 0.9f) << s.name;
  EXPECT_LE(v, s.exactVolume * 1.0001f) << s.name;
}

// Every vertex costs the vertex shader a run: a corner two triangles share (a lathe's seam, a pole)
// is one vertex, not a copy per segment.
TEST_P(Primitives, NoVertexIsRepeated) {
  const MeshData m = GetParam().make();
  auto same = [](const glm::vec3& a, const glm::vec3& b) { return glm::length(a - b) < 1e-4f; };
  for (size_t i = 0; i < m.vertices.size(); ++i)
    for (size_t j = i + 1; j < m.vertices.size(); ++j)
      ASSERT_FALSE(same(m.vertices[i].position, m.vertices[j].position) &&
                   same(m.vertices[i].normal, m.vertices[j].normal))
          << GetParam().name << " vertices " << i << " and " << j;
}

INSTANTIATE_TEST_SUITE_P(
    All, Primitives,
    ::testing::Values(
        Shape{"box", [] { return MakeBox(); }, 1.0f, {0.5f, 0.5f, 0.5f}},
        Shape{"corner_box", [] { return MakeCornerBox(); }, 1.0f, {0.5f, 0.5f, 0.5f}},
        Shape{"octahedron", [] { return MakeSphere(4, 2); }, 1.0f / 6.0f, {0.5f, 0.5f, 0.5f}},
        Shape{"sphere", [] { return MakeSphere(); }, kPi / 6.0f, {0.5f, 0.5f, 0.5f}},
        Shape{"capsule", [] { return MakeCapsule(); }, kPi * 0.25f + kPi / 6.0f, {0.5f, 1.0f, 0.5f}},
        Shape{"cylinder", [] { return MakeCylinder(); }, kPi * 0.5f, {0.5f, 1.0f, 0.5f}},
        Shape{"cone", [] { return MakeCone(); }, kPi * 0.25f / 3.0f, {0.5f, 0.5f, 0.5f}},
        Shape{"plane", [] { return MakePlane(); }, 0.0f, {0.5f, 0.0f, 0.5f}}),
    [](const auto& info) { return info.param.name; });

TEST(PrimitiveShapes, PlaneFacesUp) {
  const MeshData m = MakePlane();
  for (const auto& v : m.vertices) EXPECT_EQ(v.normal, glm::vec3(0, 1, 0));
}

TEST(MeshDataCheck, RejectsIndicesOutOfRangeAndPartialTriangles) {
  MeshData m = MakeBox();
  EXPECT_TRUE(m.IsValid());
  m.indices.push_back(0);
  EXPECT_FALSE(m.IsValid());
  m = MakeBox();
  m.indices[5] = static_cast<uint32_t>(m.vertices.size());
  EXPECT_FALSE(m.IsValid());
}

}  // namespace
