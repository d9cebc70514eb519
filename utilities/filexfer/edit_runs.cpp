#include "utilities/filexfer/edit_runs.h"

#include "libs/pointstore/point_append.h"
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
// kept one record per number may hold two. False when a deletion could not be written.
bool DeleteEveryRecord(int no) {
    for (int there = JZaSearchNo(no); there >= 0; there = JZaSearchNo(no))
        if (JZaDelete(there) != 0)
            return false;
    return true;
}

// The values a buffered point carries.
pointstore::PointValues Values(const ZhyCopyItem& item) {
    pointstore::PointValues v;
    if (item.flags & 2)
        v.xy = std::array{item.x, item.y};
    if (item.flags & 4)
        v.z = item.z;
    return v;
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
        if (JZaDelete(record) != 0)
            return EditStep::kFailed;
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
    if (m_mode != kReplace)
        while (to <= kLastNumber && Taken(to))
            ++to;
    const std::u16string name(item.name);
    *shown = {Numbered(item.number, name) + u"   を", Numbered(std::min(to, kLastNumber), name),
              u"に複写中です....."};
    if (to > kLastNumber)
        return EditStep::kLimit;
    // The point goes in whole (後優先: in place of the one there): a cut or a kill leaves the old
    // point or the copy. What the store's rules refuse (a full list, with its box) is known before
    // the call and stops the run as the limit does; any other failure is its files.
    const bool full = JZaGetCnt() >= JZaGetLimit() && !(m_mode == kReplace && Taken(to));
    if (pointstore::put_whole_point(to, item.name, Values(item), m_mode == kReplace) < 0)
        return full ? EditStep::kLimit : EditStep::kFailed;
    m_destination = to + 1;
    // The last point may land on 99999: the copy is whole; only a point still to come is over.
    if (m_written >= m_items.size())
        return EditStep::kDone;
    return m_destination > kLastNumber ? EditStep::kLimit : EditStep::kMore;
}

MoveRun::MoveRun(int first, int last, int destination, int mode)
    : m_first(first), m_last(last), m_mode(mode) {
    auto inside = [&](int no) { return no >= first && no <= last; };
    // A number of the range held twice moves one point: the other stays.
    for (int r = JZaFindFirst(1); r >= 0; r = JZaFindNext(r, 1)) {
        int no = 0;
        if (JZaGetNo(r, &no) == 0 && inside(no) && JZaSearchNo(no) != r)
            ++m_unmoved;
    }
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
    // The store orders the deletion before the renumbering on the disk: a cut leaves the old
    // point there, or nothing there and the moving one where it was, or the move done.
    if (m_mode == kReplace && (p.to < m_first || p.to > m_last) && !DeleteEveryRecord(p.to))
        return EditStep::kFailed;
    const int moving = JZaSearchNo(p.from);
    const std::u16string name = PointName(moving);
    *shown = {Numbered(p.from, name) + u"   を", Numbered(p.to, name), u"に移動中です....."};
    // A destination still held here is a second record of a number (see unmoved()): the store
    // refuses it with its box and the point stays. Any other refusal is its files.
    const int there = JZaSearchNo(p.to);
    if (JZaPutNoName(moving, p.to, name.c_str()) != 0) {
        if (there < 0 || there == moving)
            return EditStep::kFailed;
        ++m_unmoved;
    }
    return EditStep::kMore;
}

} // namespace olza::filexfer
