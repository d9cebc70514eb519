#pragma once
// The coordinate-list steps of the file readers: a point read from a file is put into the list
// by number (appended when new, renamed otherwise); coordinates go only to a point that exists.

#include <string>
#include <unordered_map>

namespace olza::restorer {

// A number outside the list's range (1 to 99999) is passed over without a box.
void PutPointName(int number, const std::u16string& name);
void PutPointXY(int number, double x, double y);
void PutPointZ(int number, double z);

// The points one run has put, so that a point sighted again with the same name does not go to
// the list again (every list call reads the list file).
class PointNames {
public:
    void Put(int number, const std::u16string& name);

private:
    std::unordered_map<int, std::u16string> m_put;
};

} // namespace olza::restorer
