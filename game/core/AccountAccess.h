#pragma once
// Small typed helpers over the save store for the account keys ("Account.Level" …). They read and
// write through DataManager exactly as the game does; a value that does not parse reads as the
// fallback (a hand-edited save must not stop the game).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace gs::account {

bool Has(const std::string& key);
std::optional<std::string> Get(const std::string& key);
std::string GetString(const std::string& key, std::string_view fallback = {});
int GetInt(const std::string& key, int fallback);
void Set(const std::string& key, const std::string& value);
void SetInt(const std::string& key, int value);
// Every change of Account.Money goes through here: the balance moves by `amount` and stays
// within 0 and the largest int, so no reward can wrap it round. Returns the new balance. Memory only.
int AddCoins(int64_t amount);
// Drops the key's node from memory (the next save writes the account without it).
void Remove(const std::string& key);
// Writes the whole account file: at the end of the frame being played (one write for all of the
// frame's changes), at once outside a frame.
void Save();

}  // namespace gs::account
