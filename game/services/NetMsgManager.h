#pragma once
// Telemetry records posted as JSON to one of three collector endpoints. Gameplay code reports with
// SendBasicPlayerLog (posted at once, lost when the post fails); the start-up record goes through
// the queue (SendMsg), which is kept in "Save/NetMsg.dat" and posted again until a collector takes
// it. Posts are routines that poll the engine's HTTP client across frames.
#include <array>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/Routine.h"
#include "engine/core/Component.h"

namespace gs {

class NetMsgManager : public eng::Component {
 public:
  enum class MsgItemStatus { waiting = 0, sending = 1, failed = 2, ok = 3 };
  struct MsgItem {
    MsgItemStatus mStatus = MsgItemStatus::waiting;
    std::string mIndex;
    std::string mMsg;
    std::string mInfo;
    std::string mDate;
  };
  // The identity fields every record carries (from the attribution and country components).
  struct Identity {
    std::string gameName = "vantapod";
    std::string channel;
    std::string deviceUDID;
    std::string area = "Unknow";
    std::string gameVersion = "1.0.1";
    int level = 1;
  };
  struct SentRecord {
    std::string mReason;
    std::string mInfo;
  };
  static constexpr size_t kMaxSent = 512;
  static constexpr size_t kThinAt = 200;
  static constexpr int kSwitchAtErrors = 4;
  static constexpr int kPeriodicUpToLevel = 10;

  static NetMsgManager* mInstance;
  NetMsgManager();
  ~NetMsgManager() override;

  std::vector<MsgItem> mMsgList;
  std::string mSaveFile = "NetMsg.dat";
  std::string mRandString;
  int mSendCount = 1000;
  float mSendCD = 10;
  std::array<std::string, 3> mServerAddress;  // from the setting "telemetry.addresses"
  int mCurrentServerIndex = 0;
  std::array<int, 3> mServerError{0, 0, 0};
  std::deque<SentRecord> mSentLog;  // the last direct records made, newest last (dev read-out, tests)
  int mSendAttempts = 0;            // TryToSendMsg calls, for read-outs

  // "level:" + level + ";count:" + launches today + ";time:" + seconds since start.
  static std::string GetStandaMsg();
  void InitMsgs();
  void SendMsg(const std::string& msg, const std::string& info);
  void TryToSendMsg();
  void SendBasicPlayerLog(const std::string& reason, const std::string& info, const std::string& info2 = "",
                          const std::string& info3 = "");
  void LoadDataItem();
  void SaveDataItem();
  void SaveSoon();  // SaveDataItem at the end of the frame being played (at once outside one)
  bool IsFileExist(const std::string& file_name) const;
  void UpdateServerAddress();

  // The records' JSON texts, keys in the collector's order.
  std::string BasicPlayerLogJson(const std::string& reason, const std::string& info, const std::string& info2,
                                 const std::string& info3) const;
  std::string MsgItemJson(const MsgItem& item) const;
  Identity CurrentIdentity() const;

  // Endpoint index for a system language name; the queue file's lines back into records.
  static int ServerIndexForLanguage(std::string_view language);
  static std::vector<MsgItem> ParseQueueFile(std::string_view text);
  static std::string QueueFileText(const std::vector<MsgItem>& items);
  // The switch rule on its own: the index to use given the error counts.
  static int ChooseServer(const std::array<int, 3>& errors, int current);
  // JSON string escaping of one value (without the quotes).
  static std::string JsonEscape(std::string_view value);

  void Awake() override;
  void Update() override;

  // Number of direct records with this reason still in mSentLog.
  int CountSent(const std::string& reason) const;

 private:
  eng::Routine Post(std::string json, std::string queued_index);
  void SendMsgItem(MsgItem& item);
  std::string QueuePath() const;
  std::optional<std::string> mSavedText;  // what the file holds, as last read or written
  bool mSavePending = false;
};

namespace telemetry {
// Reports through the manager when there is one; nothing otherwise (tests of single panels).
void Send(const std::string& reason, const std::string& info);
void TryToSend();
}  // namespace telemetry

}  // namespace gs
