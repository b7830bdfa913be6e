#pragma once
// Registers every scene builder and object template the game ships with.
#include <string>

namespace gs::content {
void RegisterAll();
// Why the shipped layouts cannot be used (file, line and column), empty when they read fine. The
// game does not start on broken layouts, as it does not on broken tables.
std::string LayoutError();
}  // namespace gs::content
