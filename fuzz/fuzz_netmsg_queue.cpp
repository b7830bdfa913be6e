// Telemetry queue file reader: never crashes, and the records it keeps write back and re-read the same.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "game/services/NetMsgManager.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using gs::NetMsgManager;
  const auto items =
      NetMsgManager::ParseQueueFile(std::string_view(reinterpret_cast<const char*>(data), size));
  const auto again = NetMsgManager::ParseQueueFile(NetMsgManager::QueueFileText(items));
  if (again.size() != items.size()) std::abort();
  for (size_t i = 0; i < items.size(); ++i)
    if (again[i].mIndex != items[i].mIndex || again[i].mMsg != items[i].mMsg ||
        again[i].mInfo != items[i].mInfo || again[i].mDate != items[i].mDate)
      std::abort();
  return 0;
}
