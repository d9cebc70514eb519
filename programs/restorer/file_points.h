#pragma once
// The coordinate-list steps of the file readers: a point read from a file is put into the list
// by number (appended when new, renamed otherwise); coordinates go only to a point that exists.

#include <string>

namespace olza::restorer {

// A number outside the list's range (1 to 99999) is passed over without a box.
void PutPointName(int number, const std::u16string& name);
void PutPointXY(int number, double x, double y);
void PutPointZ(int number, double z);

} // namespace olza::restorer
