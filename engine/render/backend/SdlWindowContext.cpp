// Windowed GL: an SDL2 window (resizable, portrait by default) with a GL 3.3 core context, or a
// GLES 3.0 one as on a phone, and vsync off. The frame is drawn into our own FBOs and blitted to the window
// before the swap.
#include <SDL2/SDL.h>

#include <cstring>

#include "engine/render/backend/GlContext.h"

namespace eng::gfx {

namespace {

void* LoadProc(const char* name) { return SDL_GL_GetProcAddress(name); }

class SdlWindowContext final : public GlContext {
 public:
  ~SdlWindowContext() override {
    if (mContext) SDL_GL_DeleteContext(mContext);
    if (mWindow) SDL_DestroyWindow(mWindow);
    if (mVideo) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }

  bool Create(const DeviceConfig& config, std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
      error = std::string("no video: ") + SDL_GetError();
      return false;
    }
    mVideo = true;
    // Without a display SDL picks a driver that shows nothing; that is not a window.
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver || std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0) {
      error = std::string("no display (video driver '") + (driver ? driver : "none") + "')";
      return false;
    }
    mEs = config.gles;
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, mEs ? 0 : 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK,
                        mEs ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);  // depth lives in our FBO
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
    mWindow =
        SDL_CreateWindow(config.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, config.width,
                         config.height, SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!mWindow) {
      error = std::string("cannot open a window: ") + SDL_GetError();
      return false;
    }
    mContext = SDL_GL_CreateContext(mWindow);
    if (!mContext) {
      error = std::string(mEs ? "no GLES 3.0 context: " : "no GL 3.3 core context: ") + SDL_GetError();
      return false;
    }
    SDL_GL_SetSwapInterval(0);
    return true;
  }

  bool MakeCurrent() override {
    if (SDL_GL_GetCurrentContext() == mContext) return true;
    return SDL_GL_MakeCurrent(mWindow, mContext) == 0;
  }
  GlApi::ProcLoader loader() const override { return &LoadProc; }
  glm::ivec2 FrameSize(glm::ivec2) override {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(mWindow, &w, &h);
    return {std::max(w, 1), std::max(h, 1)};
  }
  bool HasWindow() const override { return true; }
  void Present() override { SDL_GL_SwapWindow(mWindow); }
  std::string Describe() const override {
    return std::string("SDL window (") + SDL_GetCurrentVideoDriver() + (mEs ? ", GLES)" : ")");
  }
  bool IsEs() const override { return mEs; }
  void SetTitle(const std::string& title) override { SDL_SetWindowTitle(mWindow, title.c_str()); }

 private:
  SDL_Window* mWindow = nullptr;
  SDL_GLContext mContext = nullptr;
  bool mVideo = false;
  bool mEs = false;
};

}  // namespace

std::unique_ptr<GlContext> CreateSdlWindowContext(const DeviceConfig& config, std::string& error) {
  auto context = std::make_unique<SdlWindowContext>();
  if (!context->Create(config, error)) return nullptr;
  return context;
}

}  // namespace eng::gfx
