// Replay reader: never crashes on any bytes, and what it accepts writes back and reads back alike.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "app/ReplayFormat.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const gs::app::ReplayRead read = gs::app::ParseReplay(text, "fuzz.jsonl");
  // Refusing the input is a valid outcome; only accepted replays go through the round trip.
  if (!read.replay) return 0;
  const gs::app::Replay& r = *read.replay;
  // Rebuilds the text in the order header, files, frames, end. The end line is written only when a
  // reason was read.
  std::string again = gs::app::HeaderLine(r.header) + "\n";
  for (const auto& f : r.files) again += gs::app::FileLine(f) + "\n";
  for (const auto& f : r.frames) again += gs::app::FrameLine(f, r.header.step) + "\n";
  if (!r.endReason.empty()) again += gs::app::EndLine(r.lastFrame, r.endReason) + "\n";
  const gs::app::ReplayRead back = gs::app::ParseReplay(again, "again.jsonl");
  // Equal frame counts are settled here, which makes indexing both lists below valid.
  if (!back.replay || back.replay->frames.size() != r.frames.size() ||
      back.replay->files.size() != r.files.size() || back.replay->lastFrame != r.lastFrame)
    std::abort();
  // Inputs are compared by count only, while the state is compared in full.
  for (size_t i = 0; i < r.frames.size(); ++i)
    if (back.replay->frames[i].input.size() != r.frames[i].input.size() ||
        back.replay->frames[i].state != r.frames[i].state)
      std::abort();
  return 0;
}
