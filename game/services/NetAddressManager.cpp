/*
 * Looks up the player's country over HTTP and keeps the last good answer in the account.
 * TryToGetIpAndCountry takes the stored value first, so mCountry is usable while the Lookup
 * routine waits for the network. Lookup hands each successful response to CountryFromAnswer, then
 * either stores the result and ends or waits and tries again.
 */
#include "game/services/NetAddressManager.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/core/log/Log.h"
#include "engine/core/settings/Settings.h"
#include "engine/net/HttpClient.h"
#include "game/core/AccountAccess.h"
#include "game/core/AccountKeys.h"

namespace gs {

namespace {
// A stored country may come from a hand-edited save: shown with its odd bytes as \xNN.
std::string ForLog(std::string_view text) {
  std::string out;
  for (const char c : text) {
    // The backslash is escaped as well, so a written \x0a always means a newline byte and never
    // four characters of the text.
    if (c >= 0x20 && c <= 0x7E && c != '\\')
      out += c;
    else
      out += fmt::format("\\x{:02x}", static_cast<unsigned char>(c));
  }
  return out;
}
}  // namespace

NetAddressManager* NetAddressManager::mInstance = nullptr;

NetAddressManager::NetAddressManager() { mInstance = this; }
NetAddressManager::~NetAddressManager() {
  if (mInstance == this) mInstance = nullptr;
}

std::optional<std::string> NetAddressManager::CountryFromAnswer(std::string_view body) {
  // The limit applies to the raw body, before any trimming.
  if (body.size() > kMaxAnswerBytes) return std::nullopt;
  std::string text;
  for (size_t i = 0; i < body.size(); ++i) {
    // Only a full CR LF pair is removed, even in mid-text. A lone CR or LF inside the text stays
    // and fails the printable check below; one at either end is trimmed.
    if (body[i] == '\r' && i + 1 < body.size() && body[i + 1] == '\n') {
      ++i;
      continue;
    }
    text += body[i];
  }
  auto space = [](char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
  };
  while (!text.empty() && space(text.back())) text.pop_back();
  const auto first = std::find_if_not(text.begin(), text.end(), space);
  text.erase(text.begin(), first);
  if (text.empty()) return std::nullopt;
  if (!std::all_of(text.begin(), text.end(), [](char c) { return c >= 0x20 && c <= 0x7E; }))
    return std::nullopt;
  return text;
}

void NetAddressManager::TryToGetIpAndCountry() {
  if (std::optional<std::string> stored = account::Get(key::kCountry)) mCountry = *stored;
  // Stopping the earlier routine keeps a repeated call from leaving two lookup loops running.
  if (mLookup) StopRoutine(mLookup);
  mLookup = StartRoutine(Lookup());
}

eng::Routine NetAddressManager::Lookup() {
  while (true) {
    ++mLookups;
    eng::net::HttpOptions o;
    o.caFile = eng::Settings::GetString("countryLookupCaFile", "");
    // The same limit that CountryFromAnswer checks, so a longer answer is of no use anyway.
    o.maxResponseBytes = kMaxAnswerBytes;
    o.connectTimeoutMs = eng::Settings::GetInt("countryLookupConnectTimeoutMs", 5000);
    o.totalTimeoutMs = eng::Settings::GetInt("countryLookupTimeoutMs", 10000);
    eng::net::HttpRequestPtr r =
        eng::net::HttpClient::Get(eng::Settings::GetString("countryLookupUrl", ""), o);
    while (!r->done()) co_await eng::NextFrame();
    std::optional<std::string> country = r->succeeded() ? CountryFromAnswer(r->body()) : std::nullopt;
    if (country) {
      mCountry = *country;
      account::Set(key::kCountry, mCountry);
      account::Save();
      eng::Log::Info("country: {}", mCountry);  // printable text only, see CountryFromAnswer
      // Success ends the loop; a new lookup needs another call to TryToGetIpAndCountry.
      co_return;
    }
    if (r->succeeded())
      eng::Log::Info("country lookup: the answer is not a country ({} bytes); kept {}", r->body().size(),
                     ForLog(mCountry));
    else
      eng::Log::Info("country lookup failed: {}", r->error());
    co_await eng::SecondsRealtime(kRetrySeconds);
    // A country stored during the wait replaces the one in memory; with none stored, the known one
    // stays.
    if (std::optional<std::string> stored = account::Get(key::kCountry)) mCountry = *stored;
  }
}

}  // namespace gs
