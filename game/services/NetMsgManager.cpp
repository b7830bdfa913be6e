/*
 * Sends telemetry by two paths that share the endpoints, the error counts and the Post routine.
 * SendMsg puts a record in a queue that is saved to disk, and TryToSendMsg posts part of that
 * queue, either on the timer in Update or when asked. SendBasicPlayerLog posts at once and keeps
 * nothing to retry. InitMsgs must run before the first SendMsg, as it sets the index prefix and
 * loads the saved queue. Post marks a queued record ok or failed; ok records leave the list at the
 * next SendMsg or TryToSendMsg.
 */
#include "game/services/NetMsgManager.h"

#include <fmt/format.h>

#include <algorithm>
#include <initializer_list>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/core/io/AtomicFile.h"
#include "engine/core/io/Prefs.h"
#include "engine/core/io/StoragePaths.h"
#include "engine/core/log/Log.h"
#include "engine/core/settings/Settings.h"
#include "engine/net/HttpClient.h"
#include "engine/platform/Clock.h"
#include "engine/platform/Localization.h"
#include "game/core/BattleTable.h"
#include "game/core/JsonText.h"
#include "game/services/AttributionManager.h"
#include "game/services/NetAddressManager.h"

namespace gs {

namespace {

using Pairs = std::initializer_list<std::pair<std::string_view, std::string_view>>;

// {"key": "value", "key": "value"} in the given order.
std::string JsonObject(Pairs pairs) {
  std::string out = "{";
  bool first = true;
  for (const auto& [key, value] : pairs) {
    if (!first) out += ", ";
    first = false;
    out += '"';
    out += key;
    out += "\": \"";
    // Only values are escaped, so the keys must be plain text that needs no escaping.
    out += NetMsgManager::JsonEscape(value);
    out += '"';
  }
  out += '}';
  return out;
}

// Shipped defaults stay on this machine; a build for players sets its own.
constexpr std::array<const char*, 3> kDefaultAddresses = {"127.0.0.1:8765", "127.0.0.1:8766",
                                                          "127.0.0.1:8767"};

// The lead byte tells how many continuation bytes must follow: 0x41 none, 0xC3 one, 0xE4 two, 0xF0
// three. A stray continuation byte, 0xC0, 0xC1 or anything above 0xF4 cannot lead and fails.
bool ValidUtf8(std::string_view s) {
  for (size_t i = 0; i < s.size();) {
    const auto c = static_cast<unsigned char>(s[i]);
    size_t extra = 0;
    if (c < 0x80)
      extra = 0;
    else if (c >= 0xC2 && c <= 0xDF)
      extra = 1;
    else if ((c & 0xF0) == 0xE0)
      extra = 2;
    else if (c >= 0xF0 && c <= 0xF4)
      extra = 3;
    else
      return false;
    // Checked before the bytes are read: 0xE4 with one byte after it leaves 2, which is not more
    // than extra = 2, so the cut-off character fails without reading past the end.
    if (s.size() - i <= extra) return false;
    for (size_t k = 1; k <= extra; ++k)
      if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
    i += extra + 1;
  }
  return true;
}

// The cast matters where char is signed: without it, UTF-8 bytes from 0x80 up would be negative
// and count as control characters.
bool HasControl(std::string_view s) {
  return std::any_of(s.begin(), s.end(),
                     [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; });
}

eng::net::HttpOptions PostOptions() {
  eng::net::HttpOptions o;
  o.connectTimeoutMs = eng::Settings::GetInt("telemetry.connectTimeoutMs", 3000);
  o.totalTimeoutMs = eng::Settings::GetInt("telemetry.timeoutMs", 10000);
  o.maxResponseBytes = 4096;  // the answer is not read; a collector has no reason to say much
  return o;
}

}  // namespace

NetMsgManager* NetMsgManager::mInstance = nullptr;

NetMsgManager::NetMsgManager() { mInstance = this; }
NetMsgManager::~NetMsgManager() {
  // The frame-end callback holds only a reference to this object and would find it gone, so the
  // pending save is done here.
  if (mSavePending) SaveDataItem();  // gone before its frame ended
  if (mInstance == this) mInstance = nullptr;
}

// Each position falls back on its own: a missing or empty second setting uses the second default
// and leaves the others alone. Scheme and path are added here, so the settings must not contain
// them.
void NetMsgManager::Awake() {
  std::vector<std::string> addresses = eng::Settings::GetStringList("telemetry.addresses");
  for (size_t i = 0; i < mServerAddress.size(); ++i) {
    const std::string address =
        i < addresses.size() && !addresses[i].empty() ? addresses[i] : kDefaultAddresses[i];
    mServerAddress[i] = "http://" + address + "/h5/send";
  }
}

// Gives text such as level:12;count:3;time:45.5. Level and count are 1 when there is no table or
// no stored start count.
std::string NetMsgManager::GetStandaMsg() {
  const int level = BattleTable::mInstance ? BattleTable::mInstance->mLevel : 1;
  const int count = eng::Prefs::HasKey("StartUp") ? eng::Prefs::GetInt("StartUp", 1) : 1;
  return fmt::format("level:{};count:{};time:{}", level, count, eng::Time::time());
}

// The result indexes mServerAddress: Korean gives 0, English 1 and French, like any other
// language, 2.
int NetMsgManager::ServerIndexForLanguage(std::string_view language) {
  for (std::string_view east : {"Chinese", "ChineseSimplified", "ChineseTraditional", "Japanese", "Korean"})
    if (language == east) return 0;
  return language == "English" ? 1 : 2;
}

// SendMsg raises the counter before using it, so the first index ends in _1001 if nothing was sent
// in between. Call this once per run: LoadDataItem appends, and a second call would add the saved
// records again.
void NetMsgManager::InitMsgs() {
  mCurrentServerIndex = ServerIndexForLanguage(eng::Localization::SystemLanguage());
  mRandString = eng::Clock::LocalMoment() + "_";
  mSendCount = 1000;
  LoadDataItem();
}

std::string NetMsgManager::QueuePath() const {
  return (eng::StoragePaths::DataDir() / "Save" / mSaveFile).string();
}

bool NetMsgManager::IsFileExist(const std::string& file_name) const {
  // With the error code the check does not throw; a path that cannot be examined counts as
  // missing.
  std::error_code ec;
  return std::filesystem::exists(eng::StoragePaths::DataDir() / "Save" / file_name, ec);
}

// Reads the format that QueueFileText writes, one record per line: index, message, info, date. The
// line A_1001,Login,x,y,DATE splits into five pieces; the first two and the last are fixed, and
// the middle ones are joined back to the info x,y.
std::vector<NetMsgManager::MsgItem> NetMsgManager::ParseQueueFile(std::string_view text) {
  std::vector<MsgItem> out;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    // A last line without a newline is still read; the checks below decide whether it is whole.
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    start = end + 1;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    std::vector<std::string_view> pieces;
    size_t from = 0;
    while (true) {
      const size_t comma = line.find(',', from);
      pieces.push_back(
          line.substr(from, comma == std::string_view::npos ? std::string_view::npos : comma - from));
      if (comma == std::string_view::npos) break;
      from = comma + 1;
    }
    // An empty info still yields four pieces, so fewer means a broken line.
    if (pieces.size() < 4) continue;
    // The date is the last field; an info that held commas is joined back.
    MsgItem item;
    item.mIndex = pieces[0];
    item.mMsg = pieces[1];
    item.mDate = pieces.back();
    for (size_t i = 2; i + 1 < pieces.size(); ++i) {
      if (i > 2) item.mInfo += ',';
      item.mInfo += pieces[i];
    }
    // A torn or damaged line (cut short, bad bytes) is left out; the others are kept.
    if (item.mIndex.empty() || item.mMsg.empty() || !eng::Clock::ParseLocalMoment(item.mDate)) continue;
    // The whole line is checked, since its fields later go into the JSON that is posted.
    if (!ValidUtf8(line) || HasControl(line)) continue;
    out.push_back(std::move(item));
  }
  return out;
}

// Nothing is escaped: commas are harmless in the info alone, and a newline in any field would
// split the record. The status is not written, so a restart forgets which records were being sent.
std::string NetMsgManager::QueueFileText(const std::vector<MsgItem>& items) {
  std::string out;
  for (const MsgItem& m : items) out += m.mIndex + "," + m.mMsg + "," + m.mInfo + "," + m.mDate + "\n";
  return out;
}

void NetMsgManager::LoadDataItem() {
  if (!IsFileExist(mSaveFile)) {
    SaveSoon();  // made at the frame's end, empty or with the frame's first records
    return;
  }
  std::optional<std::string> text = eng::ReadFile(QueuePath());
  if (!text) {
    eng::Log::Warn("telemetry: cannot read the queue file");
    return;
  }
  for (MsgItem& item : ParseQueueFile(*text)) mMsgList.push_back(std::move(item));
  // Keeps the bytes as read, not as parsed. If the parser left out a damaged line, the next save
  // sees a difference and rewrites the file without it.
  mSavedText = std::move(*text);
}

void NetMsgManager::SaveSoon() {
  // Each write waits for the disk: the records of one frame go in one.
  if (mSavePending) return;
  mSavePending = true;
  // The callback checks its reference, since the manager may be destroyed before the frame ends.
  eng::Engine::AtFrameEnd([self = eng::Ref<NetMsgManager>(this)] {
    if (NetMsgManager* n = self.Get()) n->SaveDataItem();
  });
}

void NetMsgManager::SaveDataItem() {
  mSavePending = false;
  // A rewrite waits for the disk; the same bytes again are not worth a frame.
  std::string text = QueueFileText(mMsgList);
  if (mSavedText && *mSavedText == text) return;
  if (eng::WriteResult r = eng::WriteFileAtomic(QueuePath(), text); !r) {
    eng::Log::Warn("telemetry: queue not saved: {}", r.error);
    // After a failed write the saved text no longer counts as known, so the next save writes even
    // if the queue has not changed.
    mSavedText.reset();
    return;
  }
  mSavedText = std::move(text);
}

// Queues a record without posting it. Delivered records are removed first, so they do not count
// towards the length that triggers thinning.
void NetMsgManager::SendMsg(const std::string& msg, const std::string& info) {
  ++mSendCount;
  std::erase_if(mMsgList, [](const MsgItem& m) { return m.mStatus == MsgItemStatus::ok; });
  // Thinning: from the newest back, every second record goes, until the queue is short enough.
  while (mMsgList.size() >= kThinAt) {
    const size_t before = mMsgList.size();
    std::vector<MsgItem> kept;
    kept.reserve(before);
    for (size_t i = 0; i < before; ++i) {
      const size_t from_newest = before - 1 - i;
      // The newest has distance 0 and always stays. Of six records 0 to 5, those at distance 1, 3
      // and 5 go, which leaves 1, 3 and 5 in their old order. Older history grows sparser but is
      // not cut off.
      if (from_newest % 2 == 1) continue;
      kept.push_back(std::move(mMsgList[i]));
    }
    mMsgList = std::move(kept);
  }
  // The index is the moment from InitMsgs plus the counter; Post uses it to find the record again.
  mMsgList.push_back({MsgItemStatus::waiting, mRandString + std::to_string(mSendCount), msg, info,
                      eng::Clock::LocalMoment()});
  SaveSoon();
}

// Posts a batch from both ends of the queue, so fresh records go out soon while the backlog
// shrinks. Failed records are still in the list and are tried again when their position comes up.
void NetMsgManager::TryToSendMsg() {
  ++mSendAttempts;
  if (mMsgList.empty()) return;
  std::erase_if(mMsgList, [](const MsgItem& m) { return m.mStatus == MsgItemStatus::ok; });
  SaveSoon();
  const auto in_flight = std::count_if(mMsgList.begin(), mMsgList.end(),
                                       [](const MsgItem& m) { return m.mStatus == MsgItemStatus::sending; });
  // With ten or more posts unanswered no new batch starts, so a slow endpoint does not pile up
  // requests.
  if (in_flight > 9) return;
  UpdateServerAddress();
  // The three newest first, newest first; then the eight oldest. Indexes, since posting never
  // changes the list.
  const int n = static_cast<int>(mMsgList.size());
  // With 20 records this posts 19, 18, 17 and then 0 to 7. With 5 it posts 4, 3, 2, and the second
  // loop adds just 0 and 1, because SendMsgItem skips records already being sent.
  for (int i = n - 1; i >= std::max(0, n - 3); --i) SendMsgItem(mMsgList[static_cast<size_t>(i)]);
  for (int i = 0; i < std::min(8, n); ++i) SendMsgItem(mMsgList[static_cast<size_t>(i)]);
  // A batch sent on request also restarts the timer, so the periodic one does not follow right
  // behind it.
  mSendCD = 10;
}

void NetMsgManager::Update() {
  const BattleTable* table = BattleTable::mInstance;
  // Above this level, or without a table, the timer stands still and the queue is sent only by
  // direct calls to TryToSendMsg.
  if (!table || table->mLevel > kPeriodicUpToLevel) return;
  mSendCD -= eng::Time::deltaTime();
  if (mSendCD < 0) {
    TryToSendMsg();
    mSendCD = 10;
  }
}

// Leaves the current endpoint only when its errors have reached kSwitchAtErrors and another has
// strictly fewer. From endpoint 0 past that limit, counts of 9, 4, 4 lead to 1, the first of the
// lowest, while 9, 9, 9 stay at 0. An index outside 0 to 2 is clamped first.
int NetMsgManager::ChooseServer(const std::array<int, 3>& errors, int current) {
  const size_t c = static_cast<size_t>(std::clamp(current, 0, 2));
  if (errors[c] < kSwitchAtErrors) return static_cast<int>(c);
  const auto lowest = std::min_element(errors.begin(), errors.end());  // the first of equal counts
  if (*lowest >= errors[c]) return static_cast<int>(c);
  return static_cast<int>(lowest - errors.begin());
}

void NetMsgManager::UpdateServerAddress() {
  const int next = ChooseServer(mServerError, mCurrentServerIndex);
  if (next != mCurrentServerIndex)
    eng::Log::Info("telemetry: endpoint {} failed {} times, now endpoint {}", mCurrentServerIndex,
                   mServerError[static_cast<size_t>(mCurrentServerIndex)], next);
  mCurrentServerIndex = next;
}

// Read afresh for each message, so a country or level that changes during the run shows in the
// next post. A missing manager leaves its fields at their defaults.
NetMsgManager::Identity NetMsgManager::CurrentIdentity() const {
  Identity id;
  if (const AttributionManager* a = AttributionManager::mInstance) {
    id.gameName = a->gameId;
    id.channel = a->channel;
    id.deviceUDID = a->deviceUDID;
    id.gameVersion = a->version;
  }
  if (const NetAddressManager* n = NetAddressManager::mInstance) id.area = n->mCountry;
  if (const BattleTable* t = BattleTable::mInstance) id.level = t->mLevel;
  return id;
}

std::string NetMsgManager::BasicPlayerLogJson(const std::string& reason, const std::string& info,
                                              const std::string& info2, const std::string& info3) const {
  const Identity id = CurrentIdentity();
  const std::string level = std::to_string(id.level);
  // Reads the counter without raising it; SendBasicPlayerLog raises it first so that each log gets
  // its own value.
  const std::string rand = mRandString + std::to_string(mSendCount);
  return JsonObject({{"logType", "basicPlayerLog"},
                     {"gameId", "gearstrike"},
                     {"reason", reason},
                     {"channel", id.channel},
                     {"deviceUDID", id.deviceUDID},
                     {"area", id.area},
                     {"gameVersion", id.gameVersion},
                     {"hg", "yunying"},
                     {"info3", info3},
                     {"info2", info2},
                     {"level", level},
                     {"randString", rand},
                     {"info", info}});
}

// Identity, level and server are those at sending time, not when the record was queued. The
// queueing moment goes in info2 and the sending moment in info3. The record's index serves as
// randString, so a retry carries the same one.
std::string NetMsgManager::MsgItemJson(const MsgItem& item) const {
  const Identity id = CurrentIdentity();
  const std::string level = std::to_string(id.level);
  const std::string now = eng::Clock::LocalMoment();
  const std::string server = std::to_string(mCurrentServerIndex);
  return JsonObject({{"logType", "basicPlayerLog"},
                     {"gameName", id.gameName},
                     {"gameId", "gearstrike"},
                     {"reason", item.mMsg},
                     {"channel", id.channel},
                     {"deviceUDID", id.deviceUDID},
                     {"area", id.area},
                     {"gameVersion", id.gameVersion},
                     {"hg", "yunying"},
                     {"info3", now},
                     {"info2", item.mDate},
                     {"level", level},
                     {"randString", item.mIndex},
                     {"server", server},
                     {"info", item.mInfo}});
}

std::string NetMsgManager::JsonEscape(std::string_view value) {
  std::string out;
  out.reserve(value.size());
  AppendJsonEscaped(out, value);
  return out;
}

void NetMsgManager::SendMsgItem(MsgItem& item) {
  // Keeps a record from being posted twice at once; TryToSendMsg relies on this when its two
  // ranges overlap.
  if (item.mStatus == MsgItemStatus::sending) return;
  item.mStatus = MsgItemStatus::sending;
  StartRoutine(Post(MsgItemJson(item), item.mIndex));
}

// Posts straight away, outside the queue. The empty index tells Post that there is no record to
// update, so a failed log is counted against the endpoint but not sent again.
void NetMsgManager::SendBasicPlayerLog(const std::string& reason, const std::string& info,
                                       const std::string& info2, const std::string& info3) {
  ++mSendCount;
  mSentLog.push_back({reason, info});
  while (mSentLog.size() > kMaxSent) mSentLog.pop_front();
  StartRoutine(Post(BasicPlayerLogJson(reason, info, info2, info3), {}));
}

// The arguments are taken by value because the routine goes on over later frames, after the
// caller's strings are gone.
eng::Routine NetMsgManager::Post(std::string json, std::string queued_index) {
  const std::string& url = mServerAddress[static_cast<size_t>(std::clamp(mCurrentServerIndex, 0, 2))];
  eng::net::HttpRequestPtr request = eng::net::HttpClient::Post(url, std::move(json), PostOptions());
  // Waits frame by frame (an owning capture in the wait's predicate is not safe with this compiler).
  while (!request->done()) co_await eng::NextFrame();
  const bool ok = request->succeeded();
  if (!ok) {
    // The endpoint current now takes the blame, as the switch counts it.
    ++mServerError[static_cast<size_t>(std::clamp(mCurrentServerIndex, 0, 2))];
    eng::Log::Info("telemetry: post to endpoint {} failed: {}", mCurrentServerIndex, request->error());
  }
  if (queued_index.empty()) co_return;
  // The record is looked up by index because the list may have been thinned, trimmed or moved in
  // memory during the wait. If it is gone, the outcome is dropped.
  for (MsgItem& m : mMsgList) {
    if (m.mIndex == queued_index && m.mStatus == MsgItemStatus::sending) {
      m.mStatus = ok ? MsgItemStatus::ok : MsgItemStatus::failed;
      break;
    }
  }
}

// Counts direct logs when they are started, whatever their outcome, and only among the last
// kMaxSent. Queued records are not included.
int NetMsgManager::CountSent(const std::string& reason) const {
  int n = 0;
  for (const SentRecord& r : mSentLog) n += r.mReason == reason ? 1 : 0;
  return n;
}

namespace telemetry {
// Without a manager the log is dropped.
void Send(const std::string& reason, const std::string& info) {
  if (NetMsgManager* m = NetMsgManager::mInstance) m->SendBasicPlayerLog(reason, info);
}
void TryToSend() {
  if (NetMsgManager* m = NetMsgManager::mInstance) m->TryToSendMsg();
}
}  // namespace telemetry

}  // namespace gs
