#pragma once
// The player's country from a web service, kept as Account.Country; telemetry carries it as "area".
// The answer is outside input: only a short printable text is taken, anything else keeps the
// country already known.
#include <optional>
#include <string>
#include <string_view>

#include "engine/anim/Routine.h"
#include "engine/core/Component.h"

namespace gs {

class NetAddressManager : public eng::Component {
 public:
  static constexpr size_t kMaxAnswerBytes = 64;
  static constexpr float kRetrySeconds = 60;

  static NetAddressManager* mInstance;
  NetAddressManager();
  ~NetAddressManager() override;
  bool WantsUpdates() const override { return false; }

  std::string mCountry = "Unknow";
  int mLookups = 0;  // lookups started this run (read-outs, tests)

  // Takes the stored country, then starts a lookup that repeats every minute until one succeeds.
  void TryToGetIpAndCountry();

  // The country in a service's answer: CR LF pairs removed, white space trimmed; nullopt when
  // what is left is empty, longer than kMaxAnswerBytes or not printable text.
  static std::optional<std::string> CountryFromAnswer(std::string_view body);

 private:
  eng::Routine Lookup();
  eng::RoutineHandle mLookup;
};

}  // namespace gs
