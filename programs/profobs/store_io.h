#pragma once
// What the data layer's files share: reading a node's blocks, holding the instrument reports,
// the write-error call and the safety copies.

#include "libs/formkit/reports_held.h"
#include "programs/profobs/context.h"
#include "programs/section-common/store_walk.h"

#include <functional>

namespace olza::profobs::detail {

// Holds the instrument's reports under the wait cursor while the store is read in bulk.
using formkit::ReportsHeld;

using section::ForEachBlock;
using section::ReadBlock;
// The child nodes of a node, in order.
inline std::vector<JDbNodeLoc> Children(const JDbNodeLoc& node) {
    return section::ChildNodes(node);
}

// The table entries a stored record makes.
ProfTpEntry TpEntryOf(const records::ProfObsRecord& r, const JDbNodeLoc& node);
ProfPointEntry PointOf(const records::ProfObsRecord& r, int tp, int dataIndex);

void WriteError(const ProfObsContext& c);
// Run byte of the safety payload: 1 outbound, 2 return.
void SafetyRecord(const ProfObsContext& c, const records::ProfObsRecord& record);
void SafetyHeader(const ProfObsContext& c);

} // namespace olza::profobs::detail
