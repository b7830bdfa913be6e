// gs_sounds <folder>: every built-in clip and the music loop as <folder>/<name>.wav (mono, 16 bit),
// with a line per clip: its length, peak and RMS (of full scale).
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "engine/audio/BuiltinClips.h"
#include "engine/audio/OfflineMixerDevice.h"

// Makes one clip at a time from its recipe, measures its samples, then writes them out. A clip
// that cannot be written is counted and the run goes on, so the exit code is 1 if any failed and 2
// for wrong arguments.
int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: gs_sounds <folder>\n");
    return 2;
  }
  const std::filesystem::path folder = argv[1];
  std::error_code ec;
  // A folder that already exists is no error here; existing files in it stay.
  std::filesystem::create_directories(folder, ec);
  if (ec) {
    std::fprintf(stderr, "gs_sounds: cannot make %s: %s\n", folder.string().c_str(), ec.message().c_str());
    return 1;
  }
  int failures = 0;
  for (const eng::audio::ClipRecipe& recipe : eng::audio::BuiltinRecipes()) {
    const eng::audio::Clip clip = recipe.make();
    const auto samples = clip.samples();
    int peak = 0;
    double sum = 0;
    for (int16_t v : samples) {
      peak = std::max(peak, std::abs(static_cast<int>(v)));
      // Summed as double: two samples of -32768 squared already make 2^31, too big for a 32-bit
      // int.
      sum += static_cast<double>(v) * v;
    }
    // No samples gives 0 instead of 0/0; a steady 16384 gives 0.5.
    const double rms = samples.empty() ? 0 : std::sqrt(sum / static_cast<double>(samples.size())) / 32768.0;
    const auto path = folder / (clip.name() + ".wav");
    if (!eng::audio::WriteWavFile(path, clip.sampleRate(), clip.channels(),
                                  std::vector<int16_t>(samples.begin(), samples.end()))) {
      std::fprintf(stderr, "gs_sounds: cannot write %s\n", path.string().c_str());
      ++failures;
      // Skips the stats line, so stdout lists written clips only.
      continue;
    }
    std::printf("%-10s %6.2f s  peak %.3f  rms %.3f  %s\n", clip.name().c_str(), clip.lengthSeconds(),
                peak / 32768.0, rms, path.string().c_str());
  }
  return failures == 0 ? 0 : 1;
}
