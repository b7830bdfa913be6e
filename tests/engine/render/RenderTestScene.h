#pragma once
// Shared by the render tests: a device of a given backend (or the reason there is none) and a
// camera at z = -5 looking along +Z at the origin.
#include <glm/gtc/matrix_transform.hpp>
#include <memory>
#include <string>

#include "engine/render/RenderDevice.h"

namespace gs::test {

inline eng::gfx::DeviceConfig RenderConfig(eng::gfx::BackendKind kind, int width = 540, int height = 960) {
  eng::gfx::DeviceConfig config;
  config.backend = kind;
  config.width = width;
  config.height = height;
  return config;
}

inline std::unique_ptr<eng::gfx::RenderDevice> MakeRenderDevice(eng::gfx::BackendKind kind, int width,
                                                                int height, std::string& whyNot,
                                                                int msaa = 4) {
  eng::gfx::DeviceConfig config = RenderConfig(kind, width, height);
  config.msaaSamples = msaa;
  auto result = eng::gfx::RenderDevice::Create(config);
  whyNot = result.error;
  return std::move(result.device);
}

inline eng::gfx::FrameParams FrontCamera(const eng::gfx::RenderDevice& device,
                                         glm::vec4 clear = {0.1f, 0.2f, 0.85f, 1.0f}) {
  eng::gfx::FrameParams p;
  const glm::vec2 size(device.size());
  p.view = eng::gfx::MakeView({0, 0, -5}, {0, 0, 0});
  p.projection = eng::gfx::MakePerspective(50.0f, size.x / size.y, 0.1f, 100.0f);
  p.clearColour = clear;
  p.lightDirection = {0.3f, -0.5f, 1.0f};  // from behind the camera, slightly above
  return p;
}

inline glm::mat4 At(glm::vec3 position, float scale = 1.0f) {
  return glm::scale(glm::translate(glm::mat4(1.0f), position), glm::vec3(scale));
}

// The fixed scene of the render tests: a red box in the middle, a green square in the top-right
// corner and white text along the bottom, over `blue`.
inline constexpr glm::vec4 kFixedSceneBlue{0.1f, 0.2f, 0.85f, 1.0f};
inline void DrawFixedScene(eng::gfx::RenderDevice& d) {
  const glm::vec2 size(d.size());
  d.DrawMesh(d.primitives().box, At({0, 0, 0}, 1.2f), {0.9f, 0.1f, 0.1f, 1});
  d.DrawUiRect({size.x - 50, 0, 50, 50}, {0.1f, 0.85f, 0.2f, 1});
  d.DrawText("Perfect", {10, size.y - 60}, 36, {1, 1, 1, 1});
}

}  // namespace gs::test

// Creates `device` for `kind` or skips the test with the reason the backend gave.
#define GS_RENDER_DEVICE_OR_SKIP(device, kind, w, h)                    \
  std::string device##WhyNot;                                           \
  auto device = gs::test::MakeRenderDevice(kind, w, h, device##WhyNot); \
  if (!device) GTEST_SKIP() << device##WhyNot
