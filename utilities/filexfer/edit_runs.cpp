#include "utilities/filexfer/edit_runs.h"

#include "libs/pointstore/pointstore.h"
#include "platform/core/format.h"

#include <algorithm>
#include <cmath>

namespace olza::filexfer {
namespace {

std::u16string Numbered(int no, const std::u16string& name) {
    return format(u"%5d:", no) + name;
}

bool Taken(int no) {
    return JZaSearchNo(no) >= 0;
}

// Replacing the data under a number deletes every record of it: a list written before the store
// kept one record per number may hold two, and the point then goes in under the number alone.
void DeleteEveryRecord(int no) {
    for (int there = JZaSearchNo(no); there >= 0; there = JZaSearchNo(no))
        if (JZaDelete(there) != 0)
            return;
}

// The buffered point written under a number: name, then XY, then Z when the XY write held.
bool CopyPutPoint(const ZhyCopyItem& item, int number) {
    const int record = JZaAppendNoName(number, reinterpret_cast<const WCHAR*>(item.name));
    if (record < 0)
        return false;
    bool xy = true;
    if (item.flags & 2)
        xy = JZaPutXY(record, item.x, item.y) >= 0;
    if ((item.flags & 4) && xy)
        JZaPutZ(record, item.z);
    return true;
}

} // namespace

std::u16string PointName(int record) {
    WCHAR name[17] = {};
    JZaGetName(record, name);
    std::u16string s(name);
    while (!s.empty() && s.back() == u' ')
        s.pop_back();
    return s;
}

DeleteRun::DeleteRun(Ranges rows) : m_rows(std::move(rows)) {
    for (auto& [first, last] : m_rows)
        m_total += std::max(0, last - first + 1);
    if (!m_rows.empty())
        m_next = m_rows[0].first;
}

EditStep DeleteRun::Step(EditLines* shown) {
    while (m_row < m_rows.size() && m_next > m_rows[m_row].second) {
        if (++m_row < m_rows.size())
            m_next = m_rows[m_row].first;
    }
    if (m_row >= m_rows.size())
        return EditStep::kDone;
    const int no = m_next++;
    const int record = JZaSearchNo(no);
    if (record < 0) {
        *shown = {format(u"%5d:", no), u"を検索しました.....", {}};
    } else {
        *shown = {Numbered(no, PointName(record)), u"を削除中です.....", {}};
        JZaDelete(record);
    }
    return EditStep::kMore;
}

CopyRun::CopyRun(int first, int last, int destination, int mode)
    : m_first(first), m_last(last), m_next(first), m_destination(destination), m_mode(mode) {
    m_items.reserve(static_cast<size_t>(std::max(0, last - first + 1)));
}

EditStep CopyRun::Step(EditLines* shown) {
    return m_writing ? WriteOne(shown) : ReadOne(shown);
}

EditStep CopyRun::ReadOne(EditLines* shown) {
    if (m_next > m_last) {
        m_writing = true;
        return EditStep::kRead;
    }
    const int no = m_next++;
    const int record = JZaSearchNo(no);
    if (record < 0) {
        *shown = {format(u"%5d:", no), u"を検索しました.....", {}};
        return m_next > m_last ? (m_writing = true, EditStep::kRead) : EditStep::kMore;
    }
    ZhyCopyItem item{};
    item.flags = 1;
    item.number = no;
    const std::u16string name = PointName(record);
    name.substr(0, 16).copy(item.name, 16);
    if (JZaHasXY(record) == 0 && JZaGetXY(record, &item.x, &item.y) >= 0)
        item.flags |= 2;
    if (JZaHasZ(record) == 0 && JZaGetZ(record, &item.z) >= 0)
        item.flags |= 4;
    m_items.push_back(item);
    *shown = {Numbered(no, name), u"のデータを読み取り中です.....", {}};
    return m_next > m_last ? (m_writing = true, EditStep::kRead) : EditStep::kMore;
}

EditStep CopyRun::WriteOne(EditLines* shown) {
    if (m_written >= m_items.size())
        return EditStep::kDone;
    const ZhyCopyItem& item = m_items[m_written++];
    int to = m_destination;
    if (m_mode == kReplace) {
        DeleteEveryRecord(to);
    } else {
        while (to <= kLastNumber && Taken(to))
            ++to;
    }
    const std::u16string name(item.name);
    *shown = {Numbered(item.number, name) + u"   を", Numbered(std::min(to, kLastNumber), name),
              u"に複写中です....."};
    if (to > kLastNumber)
        return EditStep::kLimit;
    if (!CopyPutPoint(item, to))
        return EditStep::kLimit;
    m_destination = to + 1;
    // The last point may land on 99999: the copy is whole; only a point still to come is over.
    if (m_written >= m_items.size())
        return EditStep::kDone;
    return m_destination > kLastNumber ? EditStep::kLimit : EditStep::kMore;
}

MoveRun::MoveRun(int first, int last, int destination, int mode)
    : m_first(first), m_last(last), m_mode(mode) {
    auto inside = [&](int no) { return no >= first && no <= last; };
    std::vector<Planned> plan;
    int to = destination;
    bool anyInside = false;
    for (int no = first; no <= last; ++no) {
        if (!Taken(no)) {
            plan.push_back({no, 0});
            continue;
        }
        if (mode == kNextFree)
            while (!inside(to) && to <= kLastNumber && Taken(to))
                ++to;
        plan.push_back({no, to});
        if (to > kLastNumber)
            break; // the run stops here
        anyInside = anyInside || (inside(to) && to != no);
        ++to;
    }
    if (!anyInside) {
        m_order = std::move(plan);
        return;
    }
    // Up-movers from the top first, then the rest (missing numbers, down-movers) from the bottom.
    const bool stops = !plan.empty() && plan.back().to > kLastNumber;
    std::vector<Planned> up;
    std::vector<Planned> rest;
    for (size_t i = 0; i + (stops ? 1 : 0) < plan.size(); ++i)
        (plan[i].to > plan[i].from ? up : rest).push_back(plan[i]);
    std::reverse(up.begin(), up.end());
    m_order = std::move(up);
    m_order.insert(m_order.end(), rest.begin(), rest.end());
    if (stops)
        m_order.push_back(plan.back());
}

EditStep MoveRun::Step(EditLines* shown) {
    if (m_at >= m_order.size())
        return EditStep::kDone;
    const Planned p = m_order[m_at++];
    const int record = JZaSearchNo(p.from);
    if (p.to == 0 || record < 0) {
        *shown = {format(u"%5d:", p.from), u"を検索しました.....", {}};
        return EditStep::kMore;
    }
    if (p.to > kLastNumber)
        return EditStep::kLimit;
    if (m_mode == kReplace && (p.to < m_first || p.to > m_last))
        DeleteEveryRecord(p.to);
    const int moving = JZaSearchNo(p.from); // the deletion may have moved the record
    const std::u16string name = PointName(moving);
    *shown = {Numbered(p.from, name) + u"   を", Numbered(p.to, name), u"に移動中です....."};
    JZaPutNoName(moving, p.to, name.c_str());
    return EditStep::kMore;
}

} // namespace olza::filexfer
