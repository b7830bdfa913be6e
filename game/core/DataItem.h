#pragma once
// One node of the save tree: a named string value, or a group of child nodes.
// Children live in a std::list so that a pointer handed out by a lookup stays valid while
// siblings are added or other nodes are deleted (game code keeps such pointers briefly).
#include <list>
#include <string>

namespace gs {

struct DataItem {
  DataItem() = default;
  DataItem(std::string key, std::string value, std::string info)
      : mKey(std::move(key)), mValue(std::move(value)), mInfo(std::move(info)) {}

  std::string mKey;               // one segment of a key path; never contains "."
  bool mIsDataGroup = false;      // true: children in mItemList; false: a value node
  std::string mValue;             // "" for groups
  std::string mInfo;              // free note; the game always writes ""
  std::list<DataItem> mItemList;  // children in insertion order

  bool operator==(const DataItem&) const = default;
};

using DataItemList = std::list<DataItem>;

}  // namespace gs
