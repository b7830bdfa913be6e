#include "engine/audio/ClipLibrary.h"

#include "engine/audio/BuiltinClips.h"

namespace eng::audio {

ClipLibrary ClipLibrary::Builtin() {
  ClipLibrary library;
  for (ClipRecipe& r : BuiltinRecipes()) library.AddRecipe(std::move(r.name), r.seconds, std::move(r.make));
  return library;
}

bool ClipLibrary::Add(Clip clip) {
  if (clip.name().empty() || clip.empty()) return false;
  auto it = mClips.find(clip.name());
  if (it == mClips.end()) {
    std::string name = clip.name();
    it = mClips.emplace(std::move(name), std::make_shared<Slot>()).first;
  } else if (it->second.use_count() > 1) {
    // A recipe shared with other libraries: this one gets its own slot, the others keep theirs.
    it->second = std::make_shared<Slot>();
  }
  Slot& slot = *it->second;
  std::lock_guard guard(slot.lock);
  slot.seconds = clip.lengthSeconds();
  // With the recipe gone, Find can only return the clip given here.
  slot.make = nullptr;
  slot.standIn.reset();
  if (slot.clip)
    *slot.clip = std::move(clip);  // in place: earlier pointers see the new clip
  else
    slot.clip.emplace(std::move(clip));
  return true;
}

bool ClipLibrary::AddRecipe(std::string name, double seconds, std::function<Clip()> make) {
  // Written as !(seconds > 0) so that NaN is refused along with zero and negative lengths.
  if (name.empty() || !make || !(seconds > 0)) return false;
  auto slot = std::make_shared<Slot>();
  slot->make = std::move(make);
  slot->seconds = seconds;
  // A fresh slot instead of an edit in place, so libraries sharing the old one keep it.
  mClips[std::move(name)] = std::move(slot);
  return true;
}

ClipLibrary::Slot* ClipLibrary::Get(std::string_view name) const {
  auto it = mClips.find(name);
  return it != mClips.end() ? it->second.get() : nullptr;
}

const Clip* ClipLibrary::Find(std::string_view name) const {
  Slot* slot = Get(name);
  if (!slot) return nullptr;
  // Held while the recipe runs, so two threads asking together make the clip once. A recipe must
  // not look up its own name: the mutex is not recursive.
  std::lock_guard guard(slot->lock);
  if (!slot->clip && slot->make) {
    Clip made = slot->make();
    // Nothing is stored for an empty result, so the next Find runs the recipe again.
    if (made.empty()) return nullptr;
    slot->clip.emplace(std::move(made));
  }
  return slot->clip ? &*slot->clip : nullptr;
}

const Clip* ClipLibrary::StandIn(std::string_view name) const {
  Slot* slot = Get(name);
  if (!slot) return nullptr;
  std::lock_guard guard(slot->lock);
  // One zero sample, since devices skip an empty clip; the recipe is not run.
  if (!slot->standIn) slot->standIn.emplace(std::string(name), kClipSampleRate, std::vector<int16_t>{0});
  return &*slot->standIn;
}

double ClipLibrary::LengthOf(std::string_view name) const {
  Slot* slot = Get(name);
  if (!slot) return -1;
  std::lock_guard guard(slot->lock);
  // Once made, the clip's real length replaces the one stated with the recipe.
  return slot->clip ? slot->clip->lengthSeconds() : slot->seconds;
}

bool ClipLibrary::IsMade(std::string_view name) const {
  Slot* slot = Get(name);
  if (!slot) return false;
  std::lock_guard guard(slot->lock);
  return slot->clip.has_value();
}

std::vector<std::string> ClipLibrary::Names() const {
  std::vector<std::string> names;
  names.reserve(mClips.size());
  for (const auto& [name, slot] : mClips) names.push_back(name);
  return names;
}

// Clips whose recipe yields nothing are left out, so the result can be shorter than size().
std::vector<const Clip*> ClipLibrary::All() const {
  std::vector<const Clip*> all;
  all.reserve(mClips.size());
  for (const auto& [name, slot] : mClips)
    if (const Clip* c = Find(name)) all.push_back(c);
  return all;
}

}  // namespace eng::audio
