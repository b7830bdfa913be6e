// gearstrike: play in a window, or run headless (frames, autoplay) for demos, tests and balance runs.
#include <CLI/CLI.hpp>
#include <cstdio>

#include "app/GameHost.h"
#include "app/GameOptions.h"
#include "game/core/GameInfo.h"

// Reads the command line into a GameOptions and passes it to RunGame, whose return value becomes
// the exit code. Options are only declared here; nothing of the game starts until parsing has
// succeeded.
int main(int argc, char** argv) {
  gs::app::GameOptions opt;
  CLI::App cli{"gearstrike — merge robot teams, tap the arrow, watch the brawl"};
  cli.set_version_flag("--version", std::string("gearstrike ") + gs::GameVersion());
  cli.add_flag("--headless", opt.headless, "run without a window on the virtual clock");
  cli.add_option("--frames", opt.frames, "headless: run this many frames and exit")
      ->check(CLI::NonNegativeNumber);
  cli.add_option("--autoplay", opt.autoplay, "let the bot play N battles")->check(CLI::NonNegativeNumber);
  uint64_t seed = 0;
  // The option itself is kept because the value alone cannot tell a missing --seed from --seed 0.
  CLI::Option* seed_option =
      cli.add_option("--seed", seed, "seed of the game's random numbers (default: a fresh one)");
  // Zero is refused here, while --frames and --autoplay accept it.
  cli.add_option("--speed", opt.speed, "time scale")->check(CLI::PositiveNumber);
  cli.add_option("--screenshots", opt.screenshots, "write PNG screenshots into this folder");
  cli.add_option("--tour", opt.tour, "headless: a screenshot of every screen and panel into this folder");
  cli.add_option("--report", opt.report, "autoplay: write a JSON report to this file");
  cli.add_option("--arrow-skill", opt.arrowSkill,
                 "autoplay: how the bot stops the start arrow (random, good, perfect)")
      ->check(CLI::IsMember({"random", "good", "perfect"}));
  cli.add_option("--data-dir", opt.dataDir, "use this folder for the save and preferences");
  cli.add_flag("--verbose", opt.verbose, "keep the log on");
  cli.add_flag("--mute", opt.mute, "no sound");
  cli.add_flag("--dev", opt.dev, "show the developer tools (stage read-out)");
  cli.add_option("--save", opt.saveValues,
                 "with --dev: write Account.Key=value over the save before the start");
  cli.add_option("--record", opt.record, "write a replay of the run to this file (JSON lines)");
  cli.add_option("--replay", opt.replay,
                 "play a replay back from a temporary data folder and check it; --speed 1, 2 or 4 paces a "
                 "window replay");
  // The parser does not tie this to --dev: given alone it still parses, and the rule in the help
  // text is left to the code behind RunGame.
  cli.add_option("--fault-at", opt.faultAt, "with --dev: a component throws in this frame (bug bundle check)")
      ->check(CLI::PositiveNumber);
  cli.add_flag("--gles", opt.gles, "draw through OpenGL ES 3.0 (as on a phone) instead of desktop GL 3.3");
  try {
    // Help and version requests arrive as exceptions too, and both types derive from ParseError.
    // They must be caught first, or asking for help would be reported as an error with code 2.
    cli.parse(argc, argv);
  } catch (const CLI::CallForHelp& e) {
    return cli.exit(e);
  } catch (const CLI::CallForVersion& e) {
    return cli.exit(e);
  } catch (const CLI::ParseError& e) {
    std::fprintf(stderr, "gearstrike: %s\nRun 'gearstrike --help' for the options.\n", e.what());
    return 2;
  }
  // Copied only when given, so without --seed the options keep their own default and the local 0
  // is not taken for a chosen seed.
  if (seed_option->count() > 0) opt.seed = seed;
  return gs::app::RunGame(opt);
}
