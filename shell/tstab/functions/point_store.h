#pragma once
// A measured point stored in the coordinate list under the next point number and name, the
// way every total-station screen stores one.

#include "platform/core/types.h"

#include <string>

namespace olza::tstab {

// 0 when the point was written; -1 when nothing changed: the list refused, the surveyor
// declined to overwrite stored coordinates or a write failed (a new record is taken back then).
// A declined or failed write is told in a box owned by `owner`; the list tells its own refusals.
int StoreUnderNumber(HWND owner, int number, const std::u16string& name, double x, double y, double z);
// Whether each coordinate lies within what the list takes (-9999999.9999 to 99999999.9999).
bool StorableCoordinates(double x, double y, double z);
// The label of the point button: "(number:name)" and the target height below.
std::u16string PointLabelText(int number, const std::u16string& name, double targetHeight);

} // namespace olza::tstab
