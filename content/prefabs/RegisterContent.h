#pragma once
// Registers every scene builder and object template the game ships with.
namespace gs::content {
void RegisterAll();
}
