/*
 * Keeps a coordinate check's header, set-up and points in memory and moves them to and from the
 * JDb store. Load resets everything and then reads what the store holds; SaveHeader has to give a
 * new record its number before the other writers can find its root node. m_blocks runs parallel to
 * m_points and holds the store index of each point's block, so WritePoint can overwrite one point
 * in place while RewriteList replaces the whole list. A refused write ends in WriteError, whose 1
 * goes back to the caller.
 */
#include "programs/coordcheck/check_work.h"

#include "libs/formkit/list_handlers.h"
#include "libs/formkit/local_time.h"
#include "libs/formkit/write_error_box.h"

#include <cstring>

namespace olza::coordcheck {

namespace {

constexpr int kSetupSize = sizeof(CheckSetupRecord);
constexpr int kPointSize = sizeof(CheckPointRecord);

} // namespace

// Built on the first call and then shared, so a change made through one dialog is seen by the next
// without being passed along.
CheckWork& CheckWork::Get() {
    static CheckWork work;
    return work;
}

void CheckWork::Load(int programNo, const std::u16string& title, int workNo) {
    formkit::ReportsHeld held;
    m_header = CheckWorkHeader{workNo, u"", programNo, title, 1};
    m_setup = CheckSetupRecord{};
    m_points.clear();
    m_blocks.clear();
    m_root = m_list = JDbNodeLoc{};
    m_hasList = false;
    if (workNo == 0)
        return;
    WCHAR name[64] = {}, text[64] = {};
    int program = 0, value = 0;
    if (JDbPart0inf(workNo, name, &program, text, &value) == 0) {
        m_header.name = name;
        m_header.programNo = program;
        m_header.title = text;
        m_header.value = value;
    }
    if (!FindRoot())
        return;
    int at = -1;
    // Read into a local first, so that a failed read leaves the defaults in m_setup untouched.
    CheckSetupRecord setup;
    if (JDbData0top(m_root.part, m_root.node, m_root.slot, &at) == 0 &&
        JDbData0get(m_root.part, m_root.node, m_root.slot, &at, kSetupSize, &setup) == 0)
        m_setup = setup;
    ReadList();
}

// Number 0 fails before the store is asked, so the set-up and list writers report an error for a
// record that was never saved.
bool CheckWork::FindRoot() {
    return m_header.number != 0 && JDbNode0serch(0, &m_root, 2, m_header.number, u"") == 0;
}

bool CheckWork::ReadList() {
    m_points.clear();
    m_blocks.clear();
    m_hasList = JDbNode0top(m_root.part, m_root.node, m_root.slot, &m_list) == 0;
    if (!m_hasList)
        return false;
    int at = -1;
    // A list node without blocks is still a list: true with no points, and WritePoint then adds to
    // this node.
    if (JDbData0top(m_list.part, m_list.node, m_list.slot, &at) != 0)
        return true;
    CheckPointRecord r;
    // The get call moves p on to the next block; at follows only after the pass, so it still names
    // the block just read when it goes into m_blocks. The first failing get ends the list.
    for (int p = at; JDbData0get(m_list.part, m_list.node, m_list.slot, &p, kPointSize, &r) == 0; at = p) {
        m_points.push_back(r);
        m_blocks.push_back(at);
    }
    return true;
}

int CheckWork::WriteError() const {
    if (onWriteError)
        onWriteError();
    else
        formkit::WriteErrorBox();
    return 1;
}

int CheckWork::SaveHeader(const CheckWorkHeader& header) {
    CheckWorkHeader h = header;
    if (h.number == 0) {
        // With every number in use the store must not hand out (and overwrite) another record.
        int free = 0;
        // free is tested as well as the return code: only 1 to 999 is taken as a record number.
        if (JDbNext0partno(&free, 1) != 0 || free < 1 || free > 999)
            return WriteError();
        h.number = free;
    }
    if (JDbPart0add(0, h.number, h.name.c_str(), h.programNo, h.title.c_str(), h.value) != 0)
        return WriteError();
    // Taken over only once the store has accepted it, and before FindRoot, which searches by
    // m_header.number.
    m_header = h;
    FindRoot();
    return 0;
}

int CheckWork::WriteSetup(const CheckSetupRecord& setup) {
    m_setup = setup;
    if (!FindRoot())
        return WriteError();
    int at = -1;
    // The root node carries one set-up block: an existing one is overwritten at its index, and
    // only a node without data gets a new one.
    const bool has = JDbData0top(m_root.part, m_root.node, m_root.slot, &at) == 0;
    const int rc = has ? JDbData0put(m_root.part, m_root.node, m_root.slot, &at, kSetupSize, &m_setup)
                       : JDbData0add(m_root.part, m_root.node, m_root.slot, &at, kSetupSize, &m_setup);
    return rc == 0 ? 0 : WriteError();
}

int CheckWork::WritePoint(int i) {
    if (i < 0 || i >= count())
        return 1;
    // The list node is made with the first point written. Block indexes belong to one node, so
    // none may carry over to the new one.
    if (!m_hasList) {
        if (!FindRoot() || JDbNode0add(m_root.part, m_root.node, m_root.slot, &m_list) != 0)
            return WriteError();
        m_hasList = true;
        m_blocks.clear();
    }
    if (size_t(i) < m_blocks.size()) {
        int at = m_blocks[size_t(i)];
        return JDbData0put(m_list.part, m_list.node, m_list.slot, &at, kPointSize, &m_points[size_t(i)]) == 0
                   ? 0
                   : WriteError();
    }
    int at = -1;
    if (JDbData0add(m_list.part, m_list.node, m_list.slot, &at, kPointSize, &m_points[size_t(i)]) != 0)
        return WriteError();
    // The index lands at the end of m_blocks, so it pairs with point i only when i is the first
    // point without a block.
    m_blocks.push_back(at);
    return 0;
}

int CheckWork::SavePoint(int i, const CheckPointRecord& record) {
    if (i < 0 || i >= count())
        return 1;
    const CheckPointRecord before = m_points[size_t(i)];
    m_points[size_t(i)] = record;
    if (WritePoint(i) == 0)
        return 0;
    m_points[size_t(i)] = before;
    return 1;
}

int CheckWork::RewriteList() {
    if (!FindRoot())
        return WriteError();
    // Only the first child is the list: a later one is what a killed rewrite left unfinished.
    JDbNodeLoc old{};
    // Each pass restarts from the old list and deletes its next sibling, until none follows or a
    // delete is refused. The new node can then follow the old one directly, which the clean-up
    // after a failure relies on.
    const bool hadList = JDbNode0top(m_root.part, m_root.node, m_root.slot, &old) == 0;
    if (hadList) {
        JDbNodeLoc extra = old;
        while (JDbNode0next(&extra) == 0 && JDbNode0del(extra.part, extra.node, extra.slot) == 0)
            extra = old;
    }
    JDbNodeLoc fresh{};
    std::vector<int> blocks;
    bool written = JDbNode0add(m_root.part, m_root.node, m_root.slot, &fresh) == 0;
    for (size_t i = 0; written && i < m_points.size(); ++i) {
        int at = -1;
        written = JDbData0add(fresh.part, fresh.node, fresh.slot, &at, kPointSize, &m_points[i]) == 0;
        blocks.push_back(at);
    }
    // The switch: once the old list leaves the chain the new one is the first child.
    if (written && hadList)
        written = JDbNode0del(old.part, old.node, old.slot) == 0;
    if (!written) {
        JDbNodeLoc leftover = old;
        if (hadList && JDbNode0next(&leftover) == 0)
            JDbNode0del(leftover.part, leftover.node, leftover.slot);
        // Brings m_points, m_blocks and m_list back in line with the store, dropping the points
        // that could not be written.
        ReadList();
        return WriteError();
    }
    m_list = fresh;
    m_hasList = true;
    m_blocks = std::move(blocks);
    return 0;
}

void CheckWork::PutPoint(int i, const CheckPointRecord& record) {
    if (i < 0 || i >= count())
        m_points.push_back(record);
    else
        m_points[size_t(i)] = record;
}

// m_blocks keeps the old indexes here and in PutPoint, so a refilled list has to go through
// RewriteList; WritePoint would put its points into the old blocks.
void CheckWork::ClearPoints() {
    m_points.clear();
}

namespace {

struct Now {
    uint16_t year, month, day, hour, minute, second;
};

Now LocalNow() {
    Now n{};
    formkit::SplitLocalTime(&n.year, &n.month, &n.day, &n.hour, &n.minute, &n.second);
    return n;
}

} // namespace

bool StampSetup(CheckSetupRecord* s) {
    // All three time fields at zero mean not yet stamped; the date is not looked at.
    if (s->setupHour != 0 || s->setupMinute != 0 || s->setupSecond != 0)
        return false;
    const Now n = LocalNow();
    // The year is kept as two digits to fit the byte: 2031 becomes 31.
    s->setupYear = static_cast<uint8_t>(n.year % 100);
    s->setupMonth = static_cast<uint8_t>(n.month);
    s->setupDay = static_cast<uint8_t>(n.day);
    s->setupHour = static_cast<uint8_t>(n.hour);
    s->setupMinute = static_cast<uint8_t>(n.minute);
    s->setupSecond = static_cast<uint8_t>(n.second);
    return true;
}

bool StampRunEnd(CheckSetupRecord* s) {
    if (s->endHour != 0 || s->endMinute != 0 || s->endSecond != 0)
        return false;
    const Now n = LocalNow();
    s->endHour = static_cast<uint8_t>(n.hour);
    s->endMinute = static_cast<uint8_t>(n.minute);
    s->endSecond = static_cast<uint8_t>(n.second);
    return true;
}

void ResetMeasurement(CheckPointRecord* record) {
    auto* bytes = reinterpret_cast<unsigned char*>(record);
    std::memset(bytes + records::kCheckMeasuredFrom, 0,
                records::kCheckMeasuredTo - records::kCheckMeasuredFrom);
    record->state = records::kCheckOpen;
}

} // namespace olza::coordcheck
