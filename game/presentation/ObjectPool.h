#pragma once
// A list of reusable battle objects (projectiles, fall marks). Member 0 is the template; members
// carry a public `mIsInUse` flag that the members set and clear themselves. When every member is
// busy the pool grows by building another member like the template, up to its cap; between
// battles it is cut back (or filled up) to the template plus a fixed number of free, hidden
// members, so each battle starts with ready objects and the count never creeps up.
#include <functional>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace gs {

template <class T>
class ObjectPool {
 public:
  // Builds one more member under `parent` (the template's parent), hidden and free.
  using Factory = std::function<T*(eng::Transform* parent)>;

  // first_searched: index the search for a free member starts at (1 keeps the template out of
  // use). cap: most members while growing, 0 for no cap. reset_count: members besides the
  // template after Reset.
  void Init(T* tmpl, Factory factory, int first_searched, int cap, int reset_count) {
    mList.clear();
    mList.emplace_back(tmpl);
    mFactory = std::move(factory);
    mFirstSearched = first_searched;
    mCap = cap;
    mResetCount = reset_count;
  }

  // A free member, or null when the pool is at its cap with every searched member busy (or has
  // lost its template).
  T* Take() {
    for (size_t i = static_cast<size_t>(mFirstSearched); i < mList.size(); ++i)
      if (T* m = mList[i].Get(); m && !m->mIsInUse) return m;
    if (mCap > 0 && static_cast<int>(mList.size()) >= mCap) return nullptr;
    return Grow();
  }

  // Back to the template plus reset_count free, hidden members. Members that are still fine are
  // kept; extra ones are destroyed from the last one down.
  void Reset() {
    T* tmpl = mList.empty() ? nullptr : mList[0].Get();
    std::vector<eng::Ref<T>> kept;
    kept.reserve(static_cast<size_t>(mResetCount) + 1);
    kept.emplace_back(tmpl);
    std::vector<T*> extra;
    for (size_t i = 1; i < mList.size(); ++i) {
      T* m = mList[i].Get();
      if (!m) continue;
      if (static_cast<int>(kept.size()) <= mResetCount) {
        kept.emplace_back(m);
      } else {
        extra.push_back(m);
      }
    }
    for (auto it = extra.rbegin(); it != extra.rend(); ++it) eng::Destroy((*it)->gameObject());
    mList = std::move(kept);
    for (auto& ref : mList)
      if (T* m = ref.Get()) Free(m);
    if (!tmpl) return;
    while (static_cast<int>(mList.size()) <= mResetCount)
      if (!Grow()) break;
  }

  // Hides every member without freeing it.
  void HideAll() {
    for (auto& ref : mList)
      if (T* m = ref.Get()) m->gameObject()->SetActive(false);
  }

  int Count() const { return static_cast<int>(mList.size()); }
  int InUseCount() const {
    int n = 0;
    for (const auto& ref : mList)
      if (T* m = ref.Get(); m && m->mIsInUse) ++n;
    return n;
  }
  T* At(int i) const { return i >= 0 && i < Count() ? mList[static_cast<size_t>(i)].Get() : nullptr; }
  int cap() const { return mCap; }
  int resetCount() const { return mResetCount; }

 private:
  static void Free(T* m) {
    m->mIsInUse = false;
    m->gameObject()->SetActive(false);
  }

  T* Grow() {
    T* tmpl = mList.empty() ? nullptr : mList[0].Get();
    if (!tmpl || !mFactory) return nullptr;
    T* m = mFactory(tmpl->transform()->parent());
    if (!m) return nullptr;
    Free(m);
    mList.emplace_back(m);
    return m;
  }

  std::vector<eng::Ref<T>> mList;
  Factory mFactory;
  int mFirstSearched = 1;
  int mCap = 0;
  int mResetCount = 0;
};

}  // namespace gs
