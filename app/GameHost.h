#pragma once
#include "app/GameOptions.h"

namespace eng {
class Engine;
}

namespace gs::app {

// The engine services every run needs (tweens, animators, input, UI, physics). The render and
// audio backends are added by RunGame according to the options.
void InstallCoreServices(eng::Engine& engine);

// Sets up the engine and its backends for the options, runs the game, returns the exit code.
int RunGame(const GameOptions& options);

}  // namespace gs::app
