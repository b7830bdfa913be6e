/*
 * Checks the geometry of the robot figure and how it is submitted, on a device with the Null
 * backend, so no pixels are involved. The fixture keeps its own copy of the primitive shapes,
 * keyed by the device's mesh ids, and pushes their vertices through PosedPartMatrix to measure
 * parts and whole figures as axis-aligned boxes. The tests compare those boxes across proportions
 * and poses, and the last one reads the device's frame statistics.
 */
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>
#include <map>
#include <set>

#include "engine/render/RenderDevice.h"
#include "engine/render/RobotFigure.h"
#include "tests/engine/render/RenderTestScene.h"

using namespace eng::gfx;

namespace {

// Starts inside out, so the first point added sets both corners. A box that got no points keeps lo
// above hi.
struct Bounds {
  glm::vec3 lo{1e9f}, hi{-1e9f};
  void Add(const glm::vec3& p) {
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
};

class RobotFigureTest : public ::testing::Test {
 protected:
  void SetUp() override {
    mDevice = RenderDevice::CreateOrNull(gs::test::RenderConfig(BackendKind::Null));
    const auto& p = mDevice->primitives();
    // Pairs each mesh id with freshly built vertices, since the parts carry just the id. A part
    // using a mesh outside these six makes `at` throw in PartBounds.
    mShapes = {{p.box.value, MakeBox()},         {p.sphere.value, MakeSphere()},
               {p.capsule.value, MakeCapsule()}, {p.cylinder.value, MakeCylinder()},
               {p.cone.value, MakeCone()},       {p.plane.value, MakePlane()}};
  }
  // Transforms each vertex instead of the corners of a box, so the bounds stay tight for turned
  // parts. A null pose measures the figure at rest.
  Bounds PartBounds(const RobotFigure& f, const RobotPart& part, const RobotPose* pose = nullptr) {
    Bounds b;
    const glm::mat4 m = PosedPartMatrix(f, part, pose);
    for (const auto& v : mShapes.at(part.mesh.value).vertices) b.Add(glm::vec3(m * glm::vec4(v.position, 1)));
    return b;
  }
  Bounds FigureBounds(const RobotFigure& f) {
    Bounds b;
    for (const auto& part : f.parts) {
      // The two extreme corners are enough to merge one axis-aligned box into another.
      const Bounds pb = PartBounds(f, part);
      b.Add(pb.lo);
      b.Add(pb.hi);
    }
    return b;
  }
  // Returns a reference into `f.parts`, so the figure must outlive it. When the kind is missing,
  // the failure is recorded and the first part is returned to let the test run on, which needs a
  // figure with at least one part.
  const RobotPart& Part(const RobotFigure& f, RobotPartKind kind) {
    for (const auto& p : f.parts)
      if (p.kind == kind) return p;
    ADD_FAILURE() << "no part " << static_cast<int>(kind);
    return f.parts.front();
  }

  std::unique_ptr<RenderDevice> mDevice;
  std::map<uint32_t, MeshData> mShapes;
};

TEST_F(RobotFigureTest, StandsOnTheGroundAsTallAsAsked) {
  for (float height : {1.0f, 2.5f}) {
    RobotProportions tall;
    tall.height = height;
    const RobotFigure f = BuildRobotFigure(mDevice->primitives(), tall);
    const Bounds b = FigureBounds(f);
    EXPECT_NEAR(b.lo.y, 0.0f, 1e-4f);
    EXPECT_NEAR(b.hi.y, height, 0.1f * height);  // the antenna tip pokes a little above the head
    EXPECT_NEAR(b.lo.x, -b.hi.x, 1e-4f);         // left and right mirror each other
  }
}

TEST_F(RobotFigureTest, EveryPartOnceWithAValidMeshAndTheVisorInFront) {
  const RobotFigure f = BuildRobotFigure(mDevice->primitives());
  std::set<RobotPartKind> kinds;
  for (const auto& p : f.parts) {
    EXPECT_TRUE(kinds.insert(p.kind).second) << "duplicate part " << static_cast<int>(p.kind);
    EXPECT_GT(mDevice->MeshTriangles(p.mesh), 0u);
  }
  // FootRight is the last kind and the values count up from 0, so its value plus one is the number
  // of kinds. With duplicates ruled out above, an equal count means none is missing.
  EXPECT_EQ(kinds.size(), static_cast<size_t>(RobotPartKind::FootRight) + 1);
  const Bounds head = PartBounds(f, Part(f, RobotPartKind::Head));
  const Bounds visor = PartBounds(f, Part(f, RobotPartKind::Visor));
  EXPECT_GT(visor.hi.z, head.hi.z);  // the robot looks along +Z
  EXPECT_EQ(Part(f, RobotPartKind::Visor).role, ColourRole::Visor);
}

TEST_F(RobotFigureTest, ProportionsWidenTheBodyAndGrowTheHead) {
  const RobotFigure base = BuildRobotFigure(mDevice->primitives());
  RobotProportions giant;
  giant.headSize = 1.5f;
  giant.bulk = 1.6f;
  const RobotFigure big = BuildRobotFigure(mDevice->primitives(), giant);
  const Bounds t0 = PartBounds(base, Part(base, RobotPartKind::Torso));
  const Bounds t1 = PartBounds(big, Part(big, RobotPartKind::Torso));
  // Ratios against the default figure cancel its absolute size, leaving the factors set above: 1.6
  // for bulk and 1.5 for the head.
  EXPECT_NEAR((t1.hi.x - t1.lo.x) / (t0.hi.x - t0.lo.x), 1.6f, 1e-3f);
  const Bounds h0 = PartBounds(base, Part(base, RobotPartKind::Head));
  const Bounds h1 = PartBounds(big, Part(big, RobotPartKind::Head));
  EXPECT_NEAR((h1.hi.y - h1.lo.y) / (h0.hi.y - h0.lo.y), 1.5f, 1e-3f);
  EXPECT_NEAR(h1.lo.y, h0.lo.y, 1e-4f);  // the head grows from the neck, not into the torso
}

TEST_F(RobotFigureTest, PoseSwingsALimbAboutItsJoint) {
  const RobotFigure f = BuildRobotFigure(mDevice->primitives());
  RobotPose pose;
  // Turning by -90 degrees about X takes a vector pointing down, (0, -1, 0), to (0, 0, 1), so a
  // hanging arm ends up pointing forward.
  pose.limbs[static_cast<int>(RobotLimb::ArmRight)] =
      glm::angleAxis(glm::radians(-90.0f), glm::vec3(1, 0, 0));
  const glm::vec3 shoulder = f.joints[static_cast<int>(RobotLimb::ArmRight)];
  const RobotPart& hand = Part(f, RobotPartKind::HandRight);
  // Column 3 of the matrix is its translation, which is where the part's origin lands.
  const glm::vec3 rest = glm::vec3(PosedPartMatrix(f, hand, nullptr)[3]);
  const glm::vec3 raised = glm::vec3(PosedPartMatrix(f, hand, &pose)[3]);
  EXPECT_NEAR(glm::distance(rest, shoulder), glm::distance(raised, shoulder), 1e-4f);
  EXPECT_GT(raised.z, rest.z + 0.2f);  // arm held forward
  // Other limbs stay where they were.
  const RobotPart& leftHand = Part(f, RobotPartKind::HandLeft);
  // Compared exactly: a limb left at its default must not pick up even rounding errors from the
  // pose.
  EXPECT_EQ(PosedPartMatrix(f, leftHand, &pose), leftHand.local);
}

TEST_F(RobotFigureTest, DrawRobotSubmitsEveryPartAndBatchesByMeshAndMaterial) {
  const RobotFigure f = BuildRobotFigure(mDevice->primitives());
  std::set<std::pair<uint32_t, MaterialKind>> batches;
  // Collects the distinct pairs of mesh and material in one robot. Twenty robots reuse the same
  // pairs, so the expected draw calls do not grow with their number, while submissions and
  // instances do.
  for (const auto& p : f.parts) batches.insert({p.mesh.value, p.material});
  mDevice->BeginFrame({});
  for (int i = 0; i < 20; ++i)
    DrawRobot(*mDevice, f, glm::translate(glm::mat4(1), glm::vec3(static_cast<float>(i), 0, 0)),
              RobotPalette{});
  mDevice->EndFrame();
  EXPECT_EQ(mDevice->Stats().submissions, 20 * f.parts.size());
  EXPECT_EQ(mDevice->Stats().instances, 20 * f.parts.size());
  EXPECT_EQ(mDevice->Stats().drawCalls, batches.size());
}

}  // namespace
