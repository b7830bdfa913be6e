#pragma once
// Clips by name. The built-in set is synthesized once at start-up (see BuiltinClips.h); the game
// may add or replace clips by name.
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/Clip.h"

namespace eng::audio {

class ClipLibrary {
 public:
  ClipLibrary() = default;  // empty
  // Every built-in effect plus the "bgm" loop. Deterministic; a few tens of milliseconds.
  static ClipLibrary Builtin();

  // Adds the clip, or replaces the one of the same name (pointers from Find stay valid and then see
  // the new clip). Clips without a name or without samples are refused (false).
  bool Add(Clip clip);
  // Null for unknown names. Valid while the library lives.
  const Clip* Find(std::string_view name) const;
  bool Contains(std::string_view name) const { return Find(name) != nullptr; }
  std::vector<std::string> Names() const;  // sorted
  std::vector<const Clip*> All() const;    // sorted by name
  size_t size() const { return mClips.size(); }

 private:
  std::map<std::string, Clip, std::less<>> mClips;
};

}  // namespace eng::audio
