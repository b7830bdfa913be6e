// Offscreen GL: EGL without any display server. Tries Mesa's surfaceless platform first (works on
// llvmpipe), then the first EGL device, then the default display; the context is made current with
// no surface where the driver allows it, else with a 1 x 1 pbuffer. Frames go to our own FBOs.
#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <cstring>
#include <vector>

#include "engine/render/backend/GlContext.h"

namespace eng::gfx {

namespace {

// Finds a whole name in a space-separated list. A plain substring search would also accept a
// longer name that merely contains this one, so both ends of the match are checked. A null list,
// which eglQueryString returns on failure, counts as having no extensions.
bool HasExtension(const char* list, const char* name) {
  if (!list) return false;
  const size_t n = std::strlen(name);
  for (const char* p = list; (p = std::strstr(p, name)) != nullptr; p += n)
    if ((p == list || p[-1] == ' ') && (p[n] == ' ' || p[n] == '\0')) return true;
  return false;
}

// eglGetError also resets the stored error, so this has to run before any other EGL call that
// follows the failure.
std::string EglError(const char* what) {
  char buf[64];
  std::snprintf(buf, sizeof buf, " (EGL error 0x%04x)", static_cast<unsigned>(eglGetError()));
  return std::string(what) + buf;
}

void* LoadProc(const char* name) { return reinterpret_cast<void*>(eglGetProcAddress(name)); }

// One display per process, initialised on first use and kept: EGL displays are not reference
// counted (a second device terminating "its" display would pull the rug from under the first),
// and terminating unloads the driver, which leaves its allocations unaccounted for.
struct SharedDisplay {
  EGLDisplay display = EGL_NO_DISPLAY;
  std::string platform;
};
// Written only by InitDisplay, and only after success, so the display and its platform name always
// belong together.
SharedDisplay gDisplay;

bool InitDisplay(EGLDisplay d, const char* platform, std::string& error) {
  // A missing display leaves the error text alone; AcquireDisplay supplies a general message if no
  // attempt wrote one.
  if (d == EGL_NO_DISPLAY) return false;
  EGLint major = 0, minor = 0;
  if (!eglInitialize(d, &major, &minor)) {
    error = EglError((std::string("eglInitialize on ") + platform + " failed").c_str());
    return false;
  }
  gDisplay.display = d;
  gDisplay.platform = platform;
  return true;
}

// Returns true once a display is ready. The error may still hold text from an earlier attempt that
// failed, so the return value is what tells success.
bool AcquireDisplay(std::string& error) {
  if (gDisplay.display != EGL_NO_DISPLAY) return true;
  // Asking without a display returns the client extensions, which can be read before anything is
  // initialised. Where that is unsupported the result is null, both platform checks fail and the
  // default display is tried.
  const char* client = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
  if (HasExtension(client, "EGL_MESA_platform_surfaceless") &&
      InitDisplay(eglGetPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr),
                  "surfaceless", error)) {
  } else if (HasExtension(client, "EGL_EXT_platform_device")) {
    // This is an extension function, so it is looked up at run time and may be null.
    auto query = reinterpret_cast<PFNEGLQUERYDEVICESEXTPROC>(eglGetProcAddress("eglQueryDevicesEXT"));
    EGLDeviceEXT devices[4];
    EGLint count = 0;
    if (query && query(4, devices, &count) && count > 0)
      InitDisplay(eglGetPlatformDisplay(EGL_PLATFORM_DEVICE_EXT, devices[0], nullptr), "device", error);
  }
  // Reached with no display both when neither platform is offered and when the attempt on one
  // failed.
  if (gDisplay.display == EGL_NO_DISPLAY) InitDisplay(eglGetDisplay(EGL_DEFAULT_DISPLAY), "default", error);
  if (gDisplay.display == EGL_NO_DISPLAY) {
    if (error.empty()) error = "no EGL display";
    return false;
  }
  return true;
}

class EglContext final : public GlContext {
 public:
  ~EglContext() override {
    if (mContext != EGL_NO_CONTEXT) {
      // EGL puts off destroying a context that is still current, so it is released first. The
      // display stays initialised because other contexts share it.
      if (eglGetCurrentContext() == mContext)
        eglMakeCurrent(mDisplay, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
      eglDestroyContext(mDisplay, mContext);
    }
    if (mSurface != EGL_NO_SURFACE) eglDestroySurface(mDisplay, mSurface);
  }

  // Stops at the first step that fails and leaves what was already created to the destructor.
  bool Create(bool gles, std::string& error) {
    if (!AcquireDisplay(error)) return false;
    mDisplay = gDisplay.display;
    mEs = gles;
    const char* api = gles ? "GLES 3.0" : "desktop GL";
    // eglCreateContext makes a context for the API bound on this thread, so the binding has to
    // come first.
    if (!eglBindAPI(gles ? EGL_OPENGL_ES_API : EGL_OPENGL_API)) {
      error = EglError((std::string(api) + " not offered by EGL").c_str());
      return false;
    }
    const char* ext = eglQueryString(mDisplay, EGL_EXTENSIONS);
    const bool surfaceless = HasExtension(ext, "EGL_KHR_surfaceless_context");
    EGLConfig config = nullptr;
    // A config is needed for the pbuffer, or when the driver cannot create a context without one.
    // It stays null only if both extensions are present.
    if (!surfaceless || !HasExtension(ext, "EGL_KHR_no_config_context")) {
      const EGLint want[] = {EGL_SURFACE_TYPE,
                             EGL_PBUFFER_BIT,
                             EGL_RENDERABLE_TYPE,
                             gles ? EGL_OPENGL_ES3_BIT : EGL_OPENGL_BIT,
                             EGL_RED_SIZE,
                             8,
                             EGL_GREEN_SIZE,
                             8,
                             EGL_BLUE_SIZE,
                             8,
                             EGL_ALPHA_SIZE,
                             8,
                             EGL_NONE};
      EGLint count = 0;
      // eglChooseConfig can succeed with no match, so the count is checked as well.
      if (!eglChooseConfig(mDisplay, want, &config, 1, &count) || count == 0) {
        error = EglError((std::string("no EGL config for ") + api).c_str());
        return false;
      }
    }
    const EGLint desktop[] = {EGL_CONTEXT_MAJOR_VERSION,
                              3,
                              EGL_CONTEXT_MINOR_VERSION,
                              3,
                              EGL_CONTEXT_OPENGL_PROFILE_MASK,
                              EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT,
                              EGL_NONE};
    const EGLint es[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 0, EGL_NONE};
    // A null config is passed as EGL_NO_CONFIG_KHR, which is reached only when the driver listed
    // that extension.
    mContext =
        eglCreateContext(mDisplay, config ? config : EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, gles ? es : desktop);
    if (mContext == EGL_NO_CONTEXT) {
      error = EglError(gles ? "cannot create a GLES 3.0 context" : "cannot create a GL 3.3 core context");
      return false;
    }
    // Without surfaceless support the context needs some surface to become current. The config is
    // set on this path, because the lack of that support forced the search above.
    if (!surfaceless) {
      const EGLint size[] = {EGL_WIDTH, 1, EGL_HEIGHT, 1, EGL_NONE};
      mSurface = eglCreatePbufferSurface(mDisplay, config, size);
      if (mSurface == EGL_NO_SURFACE) {
        error = EglError("cannot create a pbuffer");
        return false;
      }
    }
    if (!MakeCurrent()) {
      error = EglError("eglMakeCurrent failed");
      return false;
    }
    return true;
  }

  bool MakeCurrent() override {
    // Skips the switch, and the flush it can imply, when this context is already current. On the
    // surfaceless path mSurface is EGL_NO_SURFACE, which that extension allows here.
    if (eglGetCurrentContext() == mContext) return true;
    return eglMakeCurrent(mDisplay, mSurface, mSurface, mContext) == EGL_TRUE;
  }
  GlApi::ProcLoader loader() const override { return &LoadProc; }
  // With no window to dictate a size, the requested one is used as it is.
  glm::ivec2 FrameSize(glm::ivec2 requested) override { return requested; }
  bool HasWindow() const override { return false; }
  void Present() override {}
  // A GLES context on a device display with a pbuffer reads "EGL device, pbuffer, GLES".
  std::string Describe() const override {
    return "EGL " + gDisplay.platform + (mSurface == EGL_NO_SURFACE ? ", surfaceless" : ", pbuffer") +
           (mEs ? ", GLES" : "");
  }
  bool IsEs() const override { return mEs; }

 private:
  // The handles start at EGL's "none" values, so the destructor can tell which steps of Create
  // were completed.
  EGLDisplay mDisplay = EGL_NO_DISPLAY;
  EGLContext mContext = EGL_NO_CONTEXT;
  EGLSurface mSurface = EGL_NO_SURFACE;
  bool mEs = false;
};

}  // namespace

std::unique_ptr<GlContext> CreateEglContext(bool gles, std::string& error) {
  auto context = std::make_unique<EglContext>();
  // Returning null destroys the half-built context and whatever it holds.
  if (!context->Create(gles, error)) return nullptr;
  return context;
}

}  // namespace eng::gfx
