/*
 * Keeps one work record in memory and in step with the point store. Load copies the set-up, face
 * and grid records from the root node and lists the block indices of the point records in its
 * first child; the point records themselves stay in the store and are read on demand. Changes go
 * through the store methods, which rewrite the root records from the first one on. Load or
 * SavePart must have given the record a number before anything can be rewritten, as FindRoot fails
 * without one.
 */
#include "programs/sweepobs/face_work.h"

#include "programs/sweepobs/face_geometry.h"

#include "libs/formkit/list_handlers.h"
#include "libs/formkit/local_time.h"
#include "libs/formkit/program_settings.h"
#include "libs/formkit/write_error_box.h"
#include "libs/prefstore/prefstore.h"
#include "platform/core/format.h"

namespace olza::sweepobs {

namespace {

constexpr int kShared = 99999;
// The records are stored as the raw bytes of these structs, so changing a struct's size or layout
// changes the stored format.
constexpr int kSetupSize = sizeof(FaceSetupRecord);
constexpr int kDefSize = sizeof(FaceDefRecord);
constexpr int kGridSize = sizeof(FaceGridRecord);
constexpr int kPointSize = sizeof(FacePointRecord);

} // namespace

FaceWork& FaceWork::Get() {
    // Built at the first call and shared by all callers, so a change made by one screen is seen by
    // the next.
    static FaceWork work;
    return work;
}

void FaceWork::WriteError() const {
    if (onWriteError) {
        onWriteError();
        return;
    }
    formkit::WriteErrorBox();
}

void FaceWork::Load(int programNo, const std::u16string& title, int partNo) {
    formkit::ReportsHeld held;
    rounding = formkit::RoundingSettings();
    // Everything is reset before reading, so nothing of a previously loaded record survives a
    // failed read.
    m_part = {partNo, u"", programNo, title, 1};
    m_setup = {};
    m_def = {};
    m_grid = {};
    m_points.clear();
    m_root = m_child = JDbNodeLoc{};
    station = {};
    if (partNo == 0)
        return;
    WCHAR name[64] = {}, text[64] = {};
    int program = 0, value = 0;
    if (JDbPart0inf(partNo, name, &program, text, &value) == 0)
        m_part = {partNo, name, program, text, value};
    if (!FindRoot())
        return;
    int at = -1;
    // The three root records lie one after another, and each read moves the index on to the next
    // block. A failed read therefore ends the chain, and the records after it keep their defaults
    // too.
    if (JDbData0top(m_root.part, m_root.node, m_root.slot, &at) == 0) {
        FaceSetupRecord s;
        FaceDefRecord d;
        FaceGridRecord g;
        if (JDbData0get(m_root.part, m_root.node, m_root.slot, &at, kSetupSize, &s) == 0) {
            m_setup = s;
            if (JDbData0get(m_root.part, m_root.node, m_root.slot, &at, kDefSize, &d) == 0) {
                m_def = d;
                if (JDbData0get(m_root.part, m_root.node, m_root.slot, &at, kGridSize, &g) == 0)
                    m_grid = g;
            }
        }
    }
    // No child node simply means that no point records have been added yet.
    if (JDbNode0top(m_root.part, m_root.node, m_root.slot, &m_child) != 0) {
        m_child = JDbNodeLoc{};
        return;
    }
    if (JDbData0top(m_child.part, m_child.node, m_child.slot, &at) != 0)
        return;
    FacePointRecord p;
    // The read moves next on while at still names the block just read, which is the one listed.
    // With blocks 5 and 8, the first pass lists 5 and sets at to 8, the second lists 8, and the
    // failing read after it ends the loop.
    for (int next = at; JDbData0get(m_child.part, m_child.node, m_child.slot, &next, kPointSize, &p) == 0;
         at = next)
        m_points.push_back(at);
}

void FaceWork::Free() {
    m_points.clear();
    m_points.shrink_to_fit();
}

bool FaceWork::FindRoot() {
    return m_part.number != 0 && JDbNode0serch(0, &m_root, 2, m_part.number, u"") == 0;
}

int FaceWork::SavePart(const FacePartInfo& part) {
    m_part = part;
    // Must be taken before a number is assigned below; it decides whether the data records are
    // added or left alone.
    const bool fresh = m_part.number == 0;
    if (fresh) {
        // With all 999 numbers in use none is handed out: another work record must not be taken over.
        int number = 0;
        if (JDbNext0partno(&number, 1) != 0 || number < 1 || number > 999)
            return 1;
        m_part.number = number;
    }
    if (JDbPart0add(0, m_part.number, m_part.name.c_str(), m_part.programNo, m_part.title.c_str(),
                    m_part.value) != 0) {
        // Back to 0, so the record still counts as not created.
        if (fresh)
            m_part.number = 0;
        return 1;
    }
    if (!FindRoot())
        return 1;
    // An existing work record already holds its three data records; adding them again would put
    // duplicates behind them.
    if (!fresh)
        return 0;
    int at = -1;
    // The order of adding fixes the order in which Load and Rewrite expect the records.
    if (JDbData0add(m_root.part, m_root.node, m_root.slot, &at, kSetupSize, &m_setup) != 0)
        return 2;
    if (JDbData0add(m_root.part, m_root.node, m_root.slot, &at, kDefSize, &m_def) != 0)
        return 3;
    if (JDbData0add(m_root.part, m_root.node, m_root.slot, &at, kGridSize, &m_grid) != 0)
        return 4;
    return 0;
}

bool FaceWork::Rewrite(int records) {
    int at = -1;
    // Each write moves the index to the next record, so the grid can only be reached by rewriting
    // the set-up and face before it. The chain stops at the first refusal, and records already
    // written stay written.
    const bool ok =
        FindRoot() && JDbData0top(m_root.part, m_root.node, m_root.slot, &at) == 0 &&
        JDbData0put(m_root.part, m_root.node, m_root.slot, &at, kSetupSize, &m_setup) == 0 &&
        (records < 2 || JDbData0put(m_root.part, m_root.node, m_root.slot, &at, kDefSize, &m_def) == 0) &&
        (records < 3 || JDbData0put(m_root.part, m_root.node, m_root.slot, &at, kGridSize, &m_grid) == 0);
    if (!ok)
        WriteError();
    return ok;
}

// A record the work record refused is not kept in memory either: a second try must find it
// still to be written.
bool FaceWork::StoreDef(const FaceDefRecord& def) {
    const FaceDefRecord before = m_def;
    m_def = def;
    if (Rewrite(2))
        return true;
    m_def = before;
    return false;
}

bool FaceWork::StoreAll(const FaceGridRecord& grid) {
    const FaceGridRecord before = m_grid;
    m_grid = grid;
    if (Rewrite(3))
        return true;
    m_grid = before;
    return false;
}

bool FaceWork::StoreSetup(const FaceSetupRecord& setup) {
    m_setup = setup;
    const bool ok = Rewrite(1);
    ComputeStation(*this);
    return ok;
}

void FaceWork::StampStartTime() {
    // A time of 00:00:00 counts as not stamped. Once set, the start time is kept, so later calls
    // do nothing.
    if (m_setup.startHour != 0 || m_setup.startMinute != 0 || m_setup.startSecond != 0)
        return;
    uint16_t y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
    formkit::SplitLocalTime(&y, &mo, &d, &h, &mi, &s);
    // The year is kept as two digits to fit a byte: 2031 is stored as 31.
    m_setup.startYear = static_cast<uint8_t>(y % 100);
    m_setup.startMonth = static_cast<uint8_t>(mo);
    m_setup.startDay = static_cast<uint8_t>(d);
    m_setup.startHour = static_cast<uint8_t>(h);
    m_setup.startMinute = static_cast<uint8_t>(mi);
    m_setup.startSecond = static_cast<uint8_t>(s);
    Rewrite(1);
}

void FaceWork::StampEndTime() {
    // Works like the start stamp, but no end date is recorded.
    if (m_setup.endHour != 0 || m_setup.endMinute != 0 || m_setup.endSecond != 0)
        return;
    uint16_t y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
    formkit::SplitLocalTime(&y, &mo, &d, &h, &mi, &s);
    m_setup.endHour = static_cast<uint8_t>(h);
    m_setup.endMinute = static_cast<uint8_t>(mi);
    m_setup.endSecond = static_cast<uint8_t>(s);
    Rewrite(1);
}

int FaceWork::AddPointRecord(const FacePointRecord& record) {
    int at = -1;
    if (!FindRoot())
        return 1;
    // The child node is created with the first point record; later calls find it.
    if (JDbNode0top(m_root.part, m_root.node, m_root.slot, &m_child) != 0 &&
        JDbNode0add(m_root.part, m_root.node, m_root.slot, &m_child) != 0) {
        m_child = JDbNodeLoc{};
        return 1;
    }
    if (JDbData0add(m_child.part, m_child.node, m_child.slot, &at, kPointSize, &record) != 0)
        return 1;
    // Listed only after the store accepted the record, so the list never names a block that was
    // not written. A point's position is its place in this order.
    m_points.push_back(at);
    return 0;
}

bool FaceWork::GetPointRecord(int position, FacePointRecord* record) const {
    if (position < 0 || position >= pointCount())
        return false;
    // A copy is passed because the store call moves the index on; the list entry must keep naming
    // this block.
    int at = m_points[size_t(position)];
    return JDbData0get(m_child.part, m_child.node, m_child.slot, &at, kPointSize, record) == 0;
}

bool FaceWork::PutPointRecord(int position, const FacePointRecord& record) {
    if (position < 0 || position >= pointCount())
        return false;
    int at = m_points[size_t(position)];
    if (JDbData0put(m_child.part, m_child.node, m_child.slot, &at, kPointSize, &record) != 0) {
        WriteError();
        return false;
    }
    return true;
}

bool FaceWork::DeletePointRecords() {
    // Looked up afresh into a local, so a refused deletion leaves m_child valid for the points
    // still listed. Finding no child counts as success, there being nothing to delete.
    JDbNodeLoc child{};
    // Points the store would not unlink stay listed: forgotten in memory only, they would be back
    // at the next start.
    if (FindRoot() && JDbNode0top(m_root.part, m_root.node, m_root.slot, &child) == 0 &&
        JDbNode0del(child.part, child.node, child.slot) != 0) {
        WriteError();
        return false;
    }
    m_points.clear();
    m_child = JDbNodeLoc{};
    return true;
}

int FaceWork::FindPointRecord(int pointNo) const {
    FacePointRecord r;
    // Reads the records from the store one by one until the number matches, so the cost grows with
    // the grid. Unreadable records are skipped, and the first of several equal numbers wins.
    for (int i = 0; i < pointCount(); ++i)
        if (GetPointRecord(i, &r) && r.pointNo == pointNo)
            return i;
    return -1;
}

void GetNextPointNo(int* number, std::u16string* name) {
    *number = formkit::SettingInt(kShared, u"NextNo", 1);
    WCHAR text[261] = {};
    *name = GetAppJkn(kShared, u"NextNm", text) == 0 ? std::u16string(text) : std::u16string();
}

// Number and name are saved under separate keys, the same ones GetNextPointNo reads.
void SetNextPointNo(int number, const std::u16string& name) {
    SetAppJkn(kShared, u"NextNo", format(u"%d", number).c_str());
    SetAppJkn(kShared, u"NextNm", name.c_str());
}

} // namespace olza::sweepobs
