#pragma once
// Text helpers for the dates and ids stored in the account.
#include <string>

namespace gs {

class StringManager {
 public:
  // Local date and time now, "yyyyMMddHHmmss" (14 digits).
  static std::string getDateString();
  // Local date now, "yyyyMMdd" (8 digits).
  static std::string getDateDayString();
  // `length` characters drawn uniformly from 0-9, a-z, A-Z with the engine's random generator
  // (no cryptographic strength needed: ids and animation tags). "" for length <= 0.
  static std::string getRndomString(int length);
  // getDateString() followed by getRndomString(16): 30 characters.
  static std::string getAccountID();

  static constexpr const char* kRandomAlphabet =
      "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
};

}  // namespace gs
