// The shipped formations file is one document holding the roster, formations, stage looks and
// bosses; it is read and parsed once (it is the largest file the start-up reads), and every table
// is decoded from that one parse.
#include <string>

#include "content/prefabs/LayoutDecoders.h"
#include "content/prefabs/LayoutJson.h"

namespace gs::content {

namespace {

struct ShippedLayouts {
  FormationData formations;
  BossTable bosses;
};

const ShippedLayouts& Shipped() {
  static const ShippedLayouts shipped = [] {
    std::string error;
    const layout::json doc = layout::Load(layout::kFormationsFile, error);
    return ShippedLayouts{layout::Decode<FormationData>(doc, error, FormationsFromDocument),
                          layout::Decode<BossTable>(doc, error, BossesFromDocument)};
  }();
  return shipped;
}

}  // namespace

const FormationData& Formations() { return Shipped().formations; }
const BossTable& Bosses() { return Shipped().bosses; }

}  // namespace gs::content
