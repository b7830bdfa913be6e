/*
 * Builds the account's date strings and random text; an account id is the 14-digit time followed
 * by 16 random characters.
 */
#include "game/core/StringManager.h"

#include <cstring>

#include "engine/core/Random.h"
#include "game/core/DateText.h"

namespace gs {

std::string StringManager::getDateString() { return date_text::Now(); }

std::string StringManager::getDateDayString() { return date_text::Today(); }

std::string StringManager::getRndomString(int length) {
  // The alphabet has 62 characters, indexes 0 to 61, so Range must exclude its upper bound.
  static const int kSize = static_cast<int>(std::strlen(kRandomAlphabet));
  std::string out;
  if (length <= 0) return out;
  out.reserve(static_cast<size_t>(length));
  for (int i = 0; i < length; ++i) out.push_back(kRandomAlphabet[eng::Random::Range(0, kSize)]);
  return out;
}

std::string StringManager::getAccountID() { return getDateString() + getRndomString(16); }

}  // namespace gs
