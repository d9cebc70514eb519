#include "programs/restorer/file_points.h"

#include "programs/restorer/file_recovery.h"
#include "programs/restorer/writeback_store.h"

#include "libs/pointstore/point_put.h"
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

} // namespace

bool PointNames::MayChange() {
    if (m_answer == Answer::none)
        m_answer = m_view.AskRewritePoints() ? Answer::rewrite : Answer::keep;
    return m_answer == Answer::rewrite;
}

bool PointNames::Renames(int record, const std::u16string& name) {
    WCHAR stored[17] = {};
    JZaGetName(record, stored);
    if (list_name(stored) == list_name(name))
        return false;
    // Naming a point that has no name yet loses nothing.
    return list_name(stored).empty() || MayChange();
}

bool PointNames::Moves(int record, double x, double y) {
    double hx = 0, hy = 0;
    const bool has = JZaGetXY(record, &hx, &hy) == 0;
    return !(has && hx == x && hy == y) && (!has || MayChange());
}

bool PointNames::Lifts(int record, double z) {
    double hz = 0;
    const bool has = JZaGetZ(record, &hz) == 0;
    return !(has && hz == z) && (!has || MayChange());
}

bool PointNames::Put(int number, const std::u16string& name, const pointstore::PointValues& values) {
    if (m_failed)
        return false;
    if (!in_range(number) || m_kept.contains(number))
        return true;
    const auto seen = m_put.find(number);
    const bool named = seen != m_put.end() && seen->second == name;
    if (named && !values.xy && !values.z)
        return true;
    m_put[number] = name;
    const int record = JZaSearchNo(number);
    pointstore::PointValues changes;
    if (values.xy && (record < 0 || Moves(record, (*values.xy)[0], (*values.xy)[1])))
        changes.xy = values.xy;
    if (values.z && (record < 0 || Lifts(record, *values.z)))
        changes.z = values.z;
    const bool rename = record < 0 || (!named && Renames(record, name));
    if (!rename && !changes.xy && !changes.z)
        return true;
    const int put = pointstore::put_point(number, rename ? name.c_str() : nullptr, changes);
    if (put >= 0)
        return true;
    if (put == JZA_REFUSED_OVERWRITE) {
        m_kept.insert(number);
        return true;
    }
    if (put != -1)
        ShowWriteFailure();
    m_failed = true;
    return false;
}

} // namespace olza::restorer
