#pragma once
// Bad data: a table, layout, save or setting that cannot be read as it stands. Readers return a
// value where the caller can go on (a fallback, a skipped entry) and throw a DataError where it
// cannot; the boundary that loaded the data catches it, reports where, and keeps the last good
// state. Programmer errors are GS_ASSERT (engine/core/Assert.h), never this.
#include <stdexcept>

namespace gs {

class DataError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace gs
