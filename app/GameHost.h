#pragma once
#include "app/GameOptions.h"

namespace gs::app {

// Sets up the engine and its backends for the options, runs the game, returns the exit code.
int RunGame(const GameOptions& options);

}  // namespace gs::app
