/*
 * Checks a link against a few schemes and a plain character range, remembers it, then hands it to
 * SDL. Open runs IsOpenable first, so a refused link leaves the remembered one as it was. That
 * string is a single file-level variable with no lock, shared by Open, LastOpened and
 * ResetForTesting.
 */
#include "engine/platform/UrlOpener.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cctype>

#include "engine/core/log/Log.h"

namespace eng {

namespace {
std::string sLastOpened;
constexpr size_t kMaxLength = 2048;

bool StartsWithNoCase(std::string_view s, std::string_view prefix) {
  return s.size() >= prefix.size() && std::equal(prefix.begin(), prefix.end(), s.begin(), [](char a, char b) {
           return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
         });
}
}  // namespace

bool UrlOpener::IsOpenable(std::string_view url) {
  if (url.empty() || url.size() > kMaxLength) return false;
  size_t rest = 0;
  for (std::string_view scheme : {"https://", "http://", "market://"})
    if (StartsWithNoCase(url, scheme)) {
      rest = scheme.size();
      break;
    }
  if (rest == 0 || rest == url.size()) return false;
  // No spaces, quotes or control characters: one plain link, nothing a handler could split.
  return std::all_of(url.begin(), url.end(), [](char c) {
    const auto u = static_cast<unsigned char>(c);
    return u > 0x20 && u < 0x7f && c != '"' && c != '\'' && c != '`' && c != '\\';
  });
}

bool UrlOpener::Open(std::string_view url) {
  if (!IsOpenable(url)) {
    Log::Warn("store link refused: not an http(s) or market link of plain characters");
    return false;
  }
  // Stored before the window check so headless runs can read it back. The copy also gives
  // SDL_OpenURL a terminated string, which a string_view does not promise.
  sLastOpened.assign(url);
  const bool windowed = SDL_WasInit(SDL_INIT_VIDEO) != 0 && SDL_GL_GetCurrentWindow() != nullptr;
  if (!windowed) {
    Log::Info("open link {} (no window: not opened)", sLastOpened);
    return true;
  }
  if (SDL_OpenURL(sLastOpened.c_str()) != 0) {
    Log::Warn("open link {}: {}", sLastOpened, SDL_GetError());
    return false;
  }
  Log::Info("open link {}", sLastOpened);
  return true;
}

const std::string& UrlOpener::LastOpened() { return sLastOpened; }
void UrlOpener::ResetForTesting() { sLastOpened.clear(); }

}  // namespace eng
