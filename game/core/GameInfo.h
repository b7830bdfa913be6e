/*
 * Holds the game's name and declares the function giving its version.
 */
#pragma once
namespace gs {
inline constexpr const char* kGameName = "gearstrike";
const char* GameVersion();
}  // namespace gs
