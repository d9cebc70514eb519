#include "programs/restorer/file_points.h"

#include "libs/pointstore/pointstore.h"

namespace olza::restorer {
namespace {

bool in_range(int number) {
    return number >= 1 && number <= 99999;
}

} // namespace

void PutPointName(int number, const std::u16string& name) {
    if (!in_range(number))
        return;
    const int record = JZaSearchNo(number);
    if (record < 0) {
        JZaAppendNoName(number, name.c_str());
        return;
    }
    // The list keeps names blank-padded to 16 characters; an unchanged name is not rewritten.
    WCHAR stored[17] = {};
    if (JZaGetName(record, stored) == 0) {
        std::u16string have(stored);
        while (!have.empty() && have.back() == u' ')
            have.pop_back();
        std::u16string want = name.substr(0, 16);
        while (!want.empty() && want.back() == u' ')
            want.pop_back();
        if (have == want)
            return;
    }
    JZaPutNoName(record, number, name.c_str());
}

void PutPointXY(int number, double x, double y) {
    if (const int record = in_range(number) ? JZaSearchNo(number) : -1; record >= 0)
        JZaPutXY(record, x, y);
}

void PutPointZ(int number, double z) {
    if (const int record = in_range(number) ? JZaSearchNo(number) : -1; record >= 0)
        JZaPutZ(record, z);
}

void PointNames::Put(int number, const std::u16string& name) {
    const auto at = m_put.find(number);
    if (at != m_put.end() && at->second == name)
        return;
    PutPointName(number, name);
    m_put[number] = name;
}

} // namespace olza::restorer
