/*
 * Looks for an SDL window to minimise and counts each request whether or not one is found, so a
 * run without a window still shows that it was asked.
 */
#include "engine/platform/AppWindow.h"

#include <SDL2/SDL.h>

#include "engine/core/log/Log.h"

namespace eng {

namespace {
int sBackgroundRequests = 0;
}

std::string AppWindow::PlatformName() { return SDL_GetPlatform(); }

bool AppWindow::MoveTaskToBack() {
  ++sBackgroundRequests;
  SDL_Window* window = nullptr;
  // With SDL video not started, the lookups are skipped and the null window leads to the log line.
  if (SDL_WasInit(SDL_INIT_VIDEO) != 0) {
    window = SDL_GetKeyboardFocus();
    if (!window) window = SDL_GL_GetCurrentWindow();
  }
  if (!window) {
    Log::Info("back key: the game goes to the background (no window to minimise)");
    return false;
  }
  SDL_MinimizeWindow(window);
  Log::Info("back key: window minimised");
  return true;
}

int AppWindow::BackgroundRequests() { return sBackgroundRequests; }

}  // namespace eng
