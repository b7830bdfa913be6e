#include "game/services/NetMsgManager.h"

#include <fmt/format.h>

#include "engine/core/Time.h"
#include "engine/core/io/Prefs.h"
#include "engine/platform/Clock.h"
#include "game/core/BattleTable.h"

namespace gs {

NetMsgManager* NetMsgManager::mInstance = nullptr;

NetMsgManager::NetMsgManager() { mInstance = this; }
NetMsgManager::~NetMsgManager() {
  if (mInstance == this) mInstance = nullptr;
}


std::string NetMsgManager::GetStandaMsg() {
  const int level = BattleTable::mInstance ? BattleTable::mInstance->mLevel : 1;
  const int count = eng::Prefs::HasKey("StartUp") ? eng::Prefs::GetInt("StartUp", 1) : 1;
  return fmt::format("level:{};count:{};time:{}", level, count, eng::Time::time());
}

void NetMsgManager::InitMsgs() {
  mRandString = eng::Clock::LocalMoment() + "_";
  mSendCount = 1000;
}

void NetMsgManager::SendMsg(const std::string& msg, const std::string& info) {
  ++mSendCount;
  std::erase_if(mMsgList, [](const MsgItem& m) { return m.mStatus == MsgItemStatus::ok; });
  mMsgList.push_back({MsgItemStatus::waiting, mRandString + std::to_string(mSendCount), msg, info,
                      eng::Clock::LocalMoment()});
}

void NetMsgManager::TryToSendMsg() { ++mSendAttempts; }

void NetMsgManager::SendBasicPlayerLog(const std::string& reason, const std::string& info, const std::string&,
                                       const std::string&) {
  ++mSendCount;
  mSentLog.push_back({reason, info});
  while (mSentLog.size() > kMaxSent) mSentLog.pop_front();
}

int NetMsgManager::CountSent(const std::string& reason) const {
  int n = 0;
  for (const SentRecord& r : mSentLog) n += r.mReason == reason ? 1 : 0;
  return n;
}

namespace telemetry {
void Send(const std::string& reason, const std::string& info) {
  if (NetMsgManager* m = NetMsgManager::mInstance) m->SendBasicPlayerLog(reason, info);
}
void TryToSend() {
  if (NetMsgManager* m = NetMsgManager::mInstance) m->TryToSendMsg();
}
}  // namespace telemetry

}  // namespace gs
