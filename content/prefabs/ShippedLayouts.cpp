// The shipped formations file is one document holding the roster, formations, stage looks and
// bosses; it is read and parsed once (it is the largest file the start-up reads), every table is
// decoded from that one parse, and the content check runs on it before the document is dropped.
#include <string>

#include "content/prefabs/ContentCheck.h"
#include "content/prefabs/LayoutDecoders.h"
#include "content/prefabs/LayoutJson.h"

namespace gs::content {

namespace {

struct ShippedLayouts {
  FormationData formations;
  BossTable bosses;
  std::string fault;
};

const ShippedLayouts& Shipped() {
  static const ShippedLayouts shipped = [] {
    std::string error, text;
    const layout::json doc = layout::Load(layout::kFormationsFile, error, &text);
    ShippedLayouts s{layout::Decode<FormationData>(doc, error, FormationsFromDocument),
                     layout::Decode<BossTable>(doc, error, BossesFromDocument), error};
    if (s.fault.empty()) s.fault = ShippedContentError(text, doc);
    return s;
  }();
  return shipped;
}

}  // namespace

const FormationData& Formations() { return Shipped().formations; }
const BossTable& Bosses() { return Shipped().bosses; }
const std::string& ShippedLayoutsFault() { return Shipped().fault; }

}  // namespace gs::content
