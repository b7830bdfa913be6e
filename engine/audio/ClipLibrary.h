#pragma once
// Clips by name. The built-in set (see BuiltinClips.h) is a list of recipes: each clip is
// synthesized the first time it is asked for, so a muted or headless run, which never needs the
// samples, never pays for them. Copies of a library share what has been made. The game may add or
// replace clips by name.
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/Clip.h"

namespace eng::audio {

class ClipLibrary {
 public:
  ClipLibrary() = default;  // empty
  // Every built-in effect plus the "bgm" loop, none made yet. Deterministic.
  static ClipLibrary Builtin();

  // Adds the clip, or replaces the one of the same name (pointers from Find stay valid and then see
  // the new clip). Clips without a name or without samples are refused (false).
  bool Add(Clip clip);
  // A clip made on first use; `seconds` is its length, known before it is made.
  bool AddRecipe(std::string name, double seconds, std::function<Clip()> make);
  // Null for unknown names; makes the clip when it is not made yet. Valid while the library lives.
  const Clip* Find(std::string_view name) const;
  // A one-sample silent clip of that name, for a device that only notes names; null when unknown.
  const Clip* StandIn(std::string_view name) const;
  // Seconds, without making the clip; negative for unknown names.
  double LengthOf(std::string_view name) const;
  bool IsMade(std::string_view name) const;
  bool Contains(std::string_view name) const { return mClips.find(name) != mClips.end(); }
  std::vector<std::string> Names() const;  // sorted
  std::vector<const Clip*> All() const;    // sorted by name; makes every clip
  size_t size() const { return mClips.size(); }

 private:
  struct Slot {
    std::mutex lock;
    std::function<Clip()> make;
    double seconds = 0;
    std::optional<Clip> clip;
    std::optional<Clip> standIn;
  };
  Slot* Get(std::string_view name) const;
  std::map<std::string, std::shared_ptr<Slot>, std::less<>> mClips;
};

}  // namespace eng::audio
