#pragma once
// The work record of a route (350) or a work unit (351, 352) in the survey data store: its part
// entry, the two root records of 350 and the safety copy of every record written.

#include "programs/setobs-common/context.h"

#include <string>

namespace olza::setobs {

// The root locator of the current work record; false when there is none.
bool RootNode(JDbNodeLoc* root);

// Creates the work record (lowest free number, data version 2) or renames the existing one,
// keeping its number, program, title and version. 0, or 1 after the write-error box: no free
// number, or the store refused.
int EnsureWorkRecord(const std::u16string& name);

// The route conditions (first root record, kind 0): true when stored, else the defaults. The
// memory copy follows.
bool ReadRouteConditions(RouteConditionsRecord* out);
// The memory copy takes the record, the first root record is rewritten in place or made the
// first, and the safety copy is written either way. False after the write-error box: the route
// goes on with the new conditions, which the safety log holds.
bool WriteRouteConditions(const RouteConditionsRecord& record);

// The route definition (second root record, kind 1): true when stored, else the defaults.
bool ReadRouteDefinition(RouteDefinitionRecord* out);
// Creates the work record when there is none (false with nothing changed when that fails), then
// as the conditions: the memory copy, the second root record rewritten in place or added, the
// safety copy either way. False after the write-error box.
bool WriteRouteDefinition(const RouteDefinitionRecord& record);

// The safety copy of a 104-byte record: 350 wraps it with the work-record number and name.
void SafetyCopy(const void* record);

} // namespace olza::setobs
