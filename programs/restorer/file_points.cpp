#include "programs/restorer/file_points.h"

#include "programs/restorer/file_recovery.h"

#include "libs/pointstore/pointstore.h"

namespace olza::restorer {
namespace {

bool in_range(int number) {
    return number >= 1 && number <= 99999;
}

// The list keeps names blank-padded to 16 characters.
std::u16string list_name(std::u16string name) {
    if (name.size() > 16)
        name.resize(16);
    while (!name.empty() && name.back() == u' ')
        name.pop_back();
    return name;
}

// The list's record of the point, -1 when it is new or out of range.
int existing(int number) {
    return in_range(number) ? JZaSearchNo(number) : -1;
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
    // An unchanged name is not rewritten.
    WCHAR stored[17] = {};
    if (JZaGetName(record, stored) == 0 && list_name(stored) == list_name(name))
        return;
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

bool PointNames::MayChange() {
    if (m_answer == Answer::none)
        m_answer = m_view.AskRewritePoints() ? Answer::rewrite : Answer::keep;
    return m_answer == Answer::rewrite;
}

void PointNames::Put(int number, const std::u16string& name) {
    const auto at = m_put.find(number);
    if (at != m_put.end() && at->second == name)
        return;
    m_put[number] = name;
    const int record = existing(number);
    if (record >= 0) {
        // Naming a point that has no name yet loses nothing.
        WCHAR stored[17] = {};
        const bool named = JZaGetName(record, stored) == 0 && !list_name(stored).empty();
        if (named && list_name(stored) == list_name(name))
            return;
        if (named && !MayChange())
            return;
    }
    PutPointName(number, name);
}

void PointNames::PutXY(int number, double x, double y) {
    const int record = existing(number);
    if (record < 0)
        return;
    double hx = 0, hy = 0;
    const bool has = JZaGetXY(record, &hx, &hy) == 0;
    if (has && hx == x && hy == y)
        return;
    if (has && !MayChange())
        return;
    PutPointXY(number, x, y);
}

void PointNames::PutZ(int number, double z) {
    const int record = existing(number);
    if (record < 0)
        return;
    double hz = 0;
    const bool has = JZaGetZ(record, &hz) == 0;
    if (has && hz == z)
        return;
    if (has && !MayChange())
        return;
    PutPointZ(number, z);
}

} // namespace olza::restorer
