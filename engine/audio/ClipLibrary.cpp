#include "engine/audio/ClipLibrary.h"

#include "engine/audio/BuiltinClips.h"

namespace eng::audio {

ClipLibrary ClipLibrary::Builtin() {
  ClipLibrary library;
  for (Clip& clip : SynthesizeEffectClips()) library.Add(std::move(clip));
  library.Add(SynthesizeMusicLoop());
  return library;
}

bool ClipLibrary::Add(Clip clip) {
  if (clip.name().empty() || clip.empty()) return false;
  auto it = mClips.find(clip.name());
  if (it != mClips.end()) {
    it->second = std::move(clip);
  } else {
    std::string name = clip.name();
    mClips.emplace(std::move(name), std::move(clip));
  }
  return true;
}

const Clip* ClipLibrary::Find(std::string_view name) const {
  auto it = mClips.find(name);
  return it != mClips.end() ? &it->second : nullptr;
}

std::vector<std::string> ClipLibrary::Names() const {
  std::vector<std::string> names;
  names.reserve(mClips.size());
  for (const auto& [name, clip] : mClips) names.push_back(name);
  return names;
}

std::vector<const Clip*> ClipLibrary::All() const {
  std::vector<const Clip*> all;
  all.reserve(mClips.size());
  for (const auto& [name, clip] : mClips) all.push_back(&clip);
  return all;
}

}  // namespace eng::audio
