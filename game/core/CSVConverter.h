#pragma once
// Base of the configuration converters: each one turns its table (or, for the account, the save
// file) into live data when the configuration manager runs it.
#include "engine/core/Component.h"

namespace gs {

class CSVConverter : public eng::Component {
 public:
  // Called by the configuration manager, in its list order, when it is created.
  virtual void OnLoadedConverter() {}
  bool WantsUpdates() const override { return false; }
};

}  // namespace gs
