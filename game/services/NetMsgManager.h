#pragma once
// Telemetry. Gameplay code reports events with SendBasicPlayerLog (posted at once, not kept); the
// start-up record goes through the queue (SendMsg). Until the collector client is in, records are
// kept in memory only: the last kMaxSent direct records in mSentLog, the queue in mMsgList.
#include <array>
#include <deque>
#include <string>
#include <vector>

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
  struct SentRecord {
    std::string mReason;
    std::string mInfo;
  };
  static constexpr size_t kMaxSent = 512;

  static NetMsgManager* mInstance;
  NetMsgManager();
  ~NetMsgManager() override;
  bool WantsUpdates() const override { return false; }

  std::vector<MsgItem> mMsgList;
  std::string mSaveFile = "NetMsg.dat";
  std::string mRandString;
  int mSendCount = 1000;
  float mSendCD = 10;
  int mCurrentServerIndex = 0;
  std::array<int, 3> mServerError{0, 0, 0};
  std::deque<SentRecord> mSentLog;  // newest last
  int mSendAttempts = 0;            // TryToSendMsg calls, for read-outs

  // "level:" + level + ";count:" + launches today + ";time:" + seconds since start.
  static std::string GetStandaMsg();
  void InitMsgs();
  void SendMsg(const std::string& msg, const std::string& info);
  void TryToSendMsg();
  void SendBasicPlayerLog(const std::string& reason, const std::string& info, const std::string& info2 = "",
                          const std::string& info3 = "");

  // Number of direct records with this reason still in mSentLog.
  int CountSent(const std::string& reason) const;
};

namespace telemetry {
// Reports through the manager when there is one; nothing otherwise (tests of single panels).
void Send(const std::string& reason, const std::string& info);
void TryToSend();
}  // namespace telemetry

}  // namespace gs
