#pragma once
// Programmer errors: a broken promise between two pieces of our own code, never bad data or bad
// input (those are values or a DataError caught at the boundary). On in dev and fuzz builds, where
// a failed check logs the expression and its place and stops the program; compiled out of
// release builds.
namespace eng {
[[noreturn]] void AssertFailed(const char* expression, const char* file, int line);
}

#ifndef GS_NO_ASSERTS
#define GS_ASSERTS 1
#define GS_ASSERT(condition) \
  ((condition) ? static_cast<void>(0) : ::eng::AssertFailed(#condition, __FILE__, __LINE__))
#else
#define GS_ASSERT(condition) static_cast<void>(sizeof(!(condition)))
#endif
