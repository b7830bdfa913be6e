/*
 * Drains SDL's event queue and translates it into the engine's input events. PollEvents appends
 * pointer and key events to the caller's list, while quit and resize events act at once on the
 * engine, Screen and the resize callback. Mouse positions are scaled from window points and
 * flipped using the current Screen height, so that height has to match the drawable for them to be
 * right.
 */
#include "engine/render/WindowInput.h"

#include <SDL2/SDL.h>

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/render/Screen.h"

namespace eng {
namespace {

Key KeyOf(SDL_Keycode k) {
  // The three range mappings need Key's letters, digits and function keys to be consecutive and in
  // SDL's order: SDLK_c becomes Key::A + 2.
  if (k >= SDLK_a && k <= SDLK_z) return static_cast<Key>(static_cast<int>(Key::A) + (k - SDLK_a));
  if (k >= SDLK_0 && k <= SDLK_9) return static_cast<Key>(static_cast<int>(Key::Alpha0) + (k - SDLK_0));
  if (k >= SDLK_F1 && k <= SDLK_F12) return static_cast<Key>(static_cast<int>(Key::F1) + (k - SDLK_F1));
  switch (k) {
    case SDLK_ESCAPE:
    case SDLK_AC_BACK:
      return Key::Escape;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return Key::Return;
    case SDLK_SPACE:
      return Key::Space;
    case SDLK_BACKSPACE:
      return Key::Backspace;
    case SDLK_TAB:
      return Key::Tab;
    case SDLK_LEFT:
      return Key::Left;
    case SDLK_RIGHT:
      return Key::Right;
    case SDLK_UP:
      return Key::Up;
    case SDLK_DOWN:
      return Key::Down;
    case SDLK_LSHIFT:
      return Key::LeftShift;
    case SDLK_RSHIFT:
      return Key::RightShift;
    case SDLK_LCTRL:
      return Key::LeftControl;
    case SDLK_RCTRL:
      return Key::RightControl;
    default:
      return Key::None;
  }
}

// SDL's left, middle, right as the engine's 0 left, 1 right, 2 middle.
int ButtonOf(uint8_t b) {
  switch (b) {
    case SDL_BUTTON_LEFT:
      return 0;
    case SDL_BUTTON_RIGHT:
      return 1;
    case SDL_BUTTON_MIDDLE:
      return 2;
    default:
      // Other buttons give -1, which PollEvents drops.
      return -1;
  }
}

// Drawable pixels per window point of the event's window (2 on high-density displays).
Vec2 PixelsPerPoint(uint32_t windowId) {
  SDL_Window* w = SDL_GetWindowFromID(windowId);
  if (!w) return Vec2(1);
  int pw = 0, ph = 0, dw = 0, dh = 0;
  SDL_GetWindowSize(w, &pw, &ph);
  SDL_GL_GetDrawableSize(w, &dw, &dh);
  // A size of zero on either side would make the ratio zero or infinite, so the scale falls back
  // to 1.
  if (pw <= 0 || ph <= 0 || dw <= 0 || dh <= 0) return Vec2(1);
  return Vec2(static_cast<float>(dw) / static_cast<float>(pw),
              static_cast<float>(dh) / static_cast<float>(ph));
}

// Window y runs down from the top in points, the result up from the bottom in pixels. At scale 2
// in a 960 pixel high frame, y 100 becomes 960 - 200 = 760.
Vec2 FromWindow(uint32_t windowId, int x, int y) {
  const Vec2 s = PixelsPerPoint(windowId);
  return Vec2(static_cast<float>(x) * s.x,
              static_cast<float>(Screen::height()) - static_cast<float>(y) * s.y);
}

}  // namespace

WindowInput::WindowInput(ResizeFn onResize) : mOnResize(std::move(onResize)) {}

void WindowInput::PollEvents(std::vector<InputEvent>& out) {
  SDL_Event e;
  // Loops until the queue is empty, so one call delivers everything that is waiting.
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_QUIT:
        if (Engine* engine = Engine::Instance()) engine->RequestQuit();
        break;
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_CLOSE) {
          if (Engine* engine = Engine::Instance()) engine->RequestQuit();
        } else if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED && mOnResize) {
          if (SDL_Window* w = SDL_GetWindowFromID(e.window.windowID)) {
            int dw = 0, dh = 0;
            SDL_GL_GetDrawableSize(w, &dw, &dh);
            // The scale is stored before the callback runs, so the callback already reads the new
            // value. The size itself is not stored here but left to the callback.
            Screen::SetPixelScale(PixelsPerPoint(e.window.windowID).y);
            // Sizes are raised to at least 1, as a drawable can report zero.
            mOnResize(std::max(dw, 1), std::max(dh, 1));
          }
        }
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP: {
        if (e.button.which == SDL_TOUCH_MOUSEID) break;  // the touch itself is reported below
        const int button = ButtonOf(e.button.button);
        if (button < 0) break;
        const auto type =
            e.type == SDL_MOUSEBUTTONDOWN ? InputEventType::PointerDown : InputEventType::PointerUp;
        out.push_back(InputEvent::Pointer(type, FromWindow(e.button.windowID, e.button.x, e.button.y),
                                          PointerKind::Mouse, button));
        break;
      }
      case SDL_MOUSEMOTION:
        // SDL can also synthesise mouse events from touches; letting them through would report the
        // same finger twice.
        if (e.motion.which == SDL_TOUCH_MOUSEID) break;
        out.push_back(InputEvent::Pointer(InputEventType::PointerMove,
                                          FromWindow(e.motion.windowID, e.motion.x, e.motion.y)));
        break;
      // Finger y is a fraction measured from the top, so it is flipped before scaling: 0.25 in a
      // 960 pixel high frame gives 720.
      case SDL_FINGERDOWN:
      case SDL_FINGERUP:
      case SDL_FINGERMOTION: {
        // Normalised to the window: straight into drawable pixels.
        const Vec2 p(e.tfinger.x * static_cast<float>(Screen::width()),
                     (1.0f - e.tfinger.y) * static_cast<float>(Screen::height()));
        const auto type = e.type == SDL_FINGERDOWN ? InputEventType::PointerDown
                          : e.type == SDL_FINGERUP ? InputEventType::PointerUp
                                                   : InputEventType::PointerMove;
        out.push_back(InputEvent::Pointer(type, p, PointerKind::Touch, static_cast<int>(e.tfinger.fingerId)));
        break;
      }
      case SDL_KEYDOWN:
      case SDL_KEYUP: {
        // Auto-repeat is dropped, so a held key gives a single KeyDown.
        if (e.key.repeat) break;
        const Key key = KeyOf(e.key.keysym.sym);
        if (key == Key::None) break;
        out.push_back(InputEvent::KeyEvent(
            e.type == SDL_KEYDOWN ? InputEventType::KeyDown : InputEventType::KeyUp, key));
        break;
      }
      default:
        break;
    }
  }
}

// Shuts down all of SDL's subsystems, so the window and its GL context must not be used
// afterwards.
void ShutDownWindowSystem() { SDL_Quit(); }

}  // namespace eng
