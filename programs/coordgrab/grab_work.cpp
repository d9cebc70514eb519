/*
 * Keeps one work record in the store together with a table of its observations in memory. The
 * header block lies in the root node and the observation blocks in a child node; each slot
 * remembers the index of its block, so a single one can be read, rewritten or deleted. Load or
 * SaveHeader must have set up both nodes before observations are written. Writing goes to the
 * store first and changes the table only after success. Target height, recording mode and the next
 * point number carry over from one observation to the next.
 */
#include "programs/coordgrab/grab_work.h"

#include "programs/coordgrab/grab_reduce.h"

#include "outside/VIGILANC/vigilanc.h"

#include "libs/formkit/list_handlers.h"
#include "libs/formkit/message_box.h"
#include "libs/formkit/point_lookup.h"
#include "libs/formkit/program_settings.h"
#include "libs/prefstore/prefstore.h"
#include "libs/tslink/tslink.h"
#include "platform/core/format.h"
#include "platform/kernel/time.h"

#include <cstdlib>
#include <cstring>
#include <string>

namespace olza::coordgrab {

namespace {

constexpr int kShared = 99999;
constexpr int kMax = records::kGrabMaxObservations;
constexpr int kBlock = records::kGrabBlockSize;

std::u16string TrimRight(std::u16string s) {
    while (!s.empty() && (s.back() == u' ' || s.back() == u'\0'))
        s.pop_back();
    return s;
}

int CurrentPrismConstant() {
    return static_cast<int>(TSLINKGetCnfFactor(TSLINKGetMsrMode(2) != 0 ? 21 : 20) * 1000.0);
}

} // namespace

GrabWork& GrabWork::Get() {
    static GrabWork work;
    return work;
}

std::u16string ListName(int number) {
    return formkit::PointListName(number);
}

void WriteSetting(int program, const char16_t* key, const std::u16string& text) {
    SetAppJkn(program, key, text.c_str());
}

// Everything is reset first, so each early return leaves an empty work with the defaults of the
// settings instead of remains of the record loaded before. A work number of 0 means that no record
// exists yet.
void GrabWork::Load(int programNo, const std::u16string& title, int workNo) {
    m_programNo = programNo;
    m_title = title;
    m_workNo = workNo;
    m_count = 0;
    m_workName.clear();
    instrumentHeight = 0;
    m_stationNo = m_backsightNo = 0;
    m_targetHeight = formkit::SettingDouble(kShared, u"Fs", 0);
    m_recordMode = formkit::SettingInt(m_programNo, u"KirokuHoho", 0);
    m_measure3D = formkit::SettingInt(m_programNo, u"D3Flg", 1);
    m_slots.fill(GrabSlot{});
    m_root = m_obsNode = JDbNodeLoc{};
    if (m_workNo == 0)
        return;
    WCHAR name[64] = {}, text[64] = {};
    int program = 0, value = 0;
    if (JDbPart0inf(m_workNo, name, &program, text, &value) == 0)
        m_workName = name;
    GrabHeader h;
    if (!FindRoot() || !ReadRootBlock(&h) || h.kind != records::kGrabKindHeader)
        return;
    instrumentHeight = h.instrumentHeight;
    m_stationNo = h.stationNo;
    m_backsightNo = h.backsightNo;
    // The record's own 3-D flag wins over the setting read above.
    m_measure3D = h.measure3D;
    if (JDbNode0top(m_root.part, m_root.node, m_root.slot, &m_obsNode) != 0)
        return;
    formkit::ReportsHeld held;
    int at = -1;
    if (JDbData0top(m_obsNode.part, m_obsNode.node, m_obsNode.slot, &at) != 0)
        return;
    GrabObservation o;
    // JDbData0get moves p on to the following block, so at keeps the index of the block just read
    // for its slot and catches up only afterwards. The loop ends at the first failed read or when
    // the table is full. The last observation read leaves its target height and mode as the
    // proposal for the next one.
    for (int p = at;
         m_count < kMax && JDbData0get(m_obsNode.part, m_obsNode.node, m_obsNode.slot, &p, kBlock, &o) == 0;
         at = p) {
        m_slots[size_t(m_count++)] = {o.kind, o.pointNo, o.recordMode, at};
        m_targetHeight = o.targetHeight;
        m_recordMode = o.recordMode;
    }
}

bool GrabWork::FindRoot() {
    return m_workNo != 0 && JDbNode0serch(0, &m_root, 2, m_workNo, u"") == 0;
}

bool GrabWork::ReadRootBlock(GrabHeader* h) {
    if (m_workNo == 0 || !FindRoot())
        return false;
    int at = -1;
    return JDbData0top(m_root.part, m_root.node, m_root.slot, &at) == 0 &&
           JDbData0get(m_root.part, m_root.node, m_root.slot, &at, kBlock, h) == 0;
}

void GrabWork::Safety(const void* block) const {
    VigilancyWrite(static_cast<uint16_t>(m_programNo), block, kBlock);
}

// A handler set by the owner replaces the message box altogether.
void GrabWork::WriteError() const {
    if (onWriteError) {
        onWriteError();
        return;
    }
    TMessageBox(nullptr, u"データを書き込む事ができませんでした。\n本機のメモリ残量を確認してください。",
                u"書き込みエラー", MB_ICONHAND);
}

// Returns 1 when there is no stored header; the caller then has a default header with the current
// 3-D flag and the work name to show. On success the cached fields follow the stored ones and the
// station and backsight are looked up again.
int GrabWork::ReadHeader(GrabHeader* header, std::u16string* name) {
    *header = GrabHeader{};
    header->measure3D = static_cast<uint8_t>(m_measure3D);
    *name = m_workName;
    GrabHeader stored;
    if (!ReadRootBlock(&stored) || stored.kind != records::kGrabKindHeader)
        return 1;
    std::memcpy(static_cast<void*>(header), &stored, 40); // kind up to the first reserved bytes
    instrumentHeight = stored.instrumentHeight;
    m_stationNo = stored.stationNo;
    m_backsightNo = stored.backsightNo;
    m_measure3D = stored.measure3D;
    ResolveStationBacksight();
    return 0;
}

// A header of the new kind creates a work record, any other rewrites the present one. The cached
// name, numbers and heights change only after the store has taken the block, so a refused save
// leaves them as they were.
int GrabWork::SaveHeader(GrabHeader header, const std::u16string& name) {
    SYSTEMTIME t{};
    GetLocalTime(&t);
    if (header.kind == records::kGrabKindNew) {
        // All 999 numbers in use must not hand out (and overwrite) another work record.
        int free = 0;
        if (JDbNext0partno(&free, 1) != 0 || free < 1 || free > 999 ||
            JDbPart0add(0, free, name.c_str(), m_programNo, m_title.c_str(), 1) != 0) {
            WriteError();
            return 1;
        }
        m_workNo = free;
        header.kind = records::kGrabKindHeader;
        // Only two digits of the year are kept to fit the byte: 2031 is stored as 31.
        header.startYear = static_cast<uint8_t>(t.wYear % 100);
        header.startMonth = static_cast<uint8_t>(t.wMonth);
        header.startDay = static_cast<uint8_t>(t.wDay);
        header.startHour = static_cast<uint8_t>(t.wHour);
        header.startMinute = static_cast<uint8_t>(t.wMinute);
        header.startSecond = static_cast<uint8_t>(t.wSecond);
        // Three zeros mean that the end has not been stamped; StampEnd looks for exactly this.
        header.endHour = header.endMinute = header.endSecond = 0;
        header.verticalZero = records::VerticalZeroNote(Calls().verticalZero());
        int at = -1;
        // The order matters: the root can be found only after the part was added, and the node
        // made last is the one WriteObservation appends to.
        if (!FindRoot() || JDbData0add(m_root.part, m_root.node, m_root.slot, &at, kBlock, &header) != 0 ||
            JDbNode0add(m_root.part, m_root.node, m_root.slot, &m_obsNode) != 0) {
            WriteError();
            return 1;
        }
    } else {
        WCHAR oldName[64] = {}, text[64] = {};
        int program = 0, value = 0;
        // A new name the part table refused is a failed save like a refused header: the work
        // record must not be shown under a name it does not carry.
        if (JDbPart0inf(m_workNo, oldName, &program, text, &value) == 0 &&
            JDbPart0add(0, m_workNo, name.c_str(), program, text, value) != 0) {
            WriteError();
            return 1;
        }
        // The reserved bytes stay as stored.
        GrabHeader stored;
        int at = -1;
        const bool read = ReadRootBlock(&stored);
        if (read) {
            std::memcpy(header.reserved1, stored.reserved1, sizeof header.reserved1);
            std::memcpy(header.reserved2, stored.reserved2, sizeof header.reserved2);
            // NoteVerticalZero keeps this note up to date in the store, so the value in the
            // caller's header must not replace it.
            header.verticalZero = stored.verticalZero;
        }
        if (!read || JDbData0top(m_root.part, m_root.node, m_root.slot, &at) != 0 ||
            JDbData0put(m_root.part, m_root.node, m_root.slot, &at, kBlock, &header) != 0) {
            WriteError();
            return 1;
        }
    }
    m_workName = name;
    instrumentHeight = header.instrumentHeight;
    m_stationNo = header.stationNo;
    m_backsightNo = header.backsightNo;
    m_measure3D = header.measure3D;
    ResolveStationBacksight();
    // Becomes the default that Load reads for the next new work record.
    WriteSetting(m_programNo, u"D3Flg", format(u"%d", m_measure3D));
    Safety(&header);
    return 0;
}

// Stamps the end once: a header whose end time is already set is left alone, so calling this again
// does not move the time.
void GrabWork::StampEnd() {
    GrabHeader h;
    if (!ReadRootBlock(&h) || h.kind != records::kGrabKindHeader || h.endHour != 0 || h.endMinute != 0 ||
        h.endSecond != 0)
        return;
    SYSTEMTIME t{};
    GetLocalTime(&t);
    h.endHour = static_cast<uint8_t>(t.wHour);
    h.endMinute = static_cast<uint8_t>(t.wMinute);
    h.endSecond = static_cast<uint8_t>(t.wSecond);
    int at = -1;
    if (JDbData0top(m_root.part, m_root.node, m_root.slot, &at) != 0 ||
        JDbData0put(m_root.part, m_root.node, m_root.slot, &at, kBlock, &h) != 0)
        WriteError();
}

// Returns 0 with a stored observation, or 1 with a proposal for a new one; a stored block that
// cannot be read also ends in the proposal. Reading is not free of effects: the target height and
// mode of the observation read become the ones proposed next.
int GrabWork::ReadObservation(int slot, GrabObservation* obs, std::u16string* name) {
    const GrabSlot s = this->slot(slot);
    if (s.state == records::kGrabKindStored) {
        int at = s.blockIndex;
        GrabObservation o;
        if (JDbData0get(m_obsNode.part, m_obsNode.node, m_obsNode.slot, &at, kBlock, &o) == 0) {
            *obs = o;
            m_targetHeight = o.targetHeight;
            m_recordMode = o.recordMode;
            *name = ListName(o.pointNo);
            return 0;
        }
    }
    *obs = GrabObservation{};
    obs->kind = records::kGrabKindNew;
    obs->pointNo = formkit::SettingInt(kShared, u"NextNo", 0);
    obs->targetHeight = m_targetHeight;
    obs->recordMode = m_recordMode;
    // Without 3-D no height is recorded, so the proposal is XY only with a target height of 0.
    if (m_measure3D == 0) {
        obs->recordMode = records::kGrabModeXY;
        obs->targetHeight = 0;
    }
    obs->prismConstant = CurrentPrismConstant();
    WCHAR next[260] = {};
    *name = GetAppJkn(kShared, u"NextNm", next) == 0 ? std::u16string(next) : std::u16string();
    return 1;
}

// Proposes the number and name for the next point. After 100 with a step of 5 this is 105, or 95
// when NoCount makes it count down.
void GrabWork::AdvanceNumber(int number, const std::u16string& name) const {
    // A step of 0 would offer the same number again and overwrite the point just stored.
    int step = GetIntJkn(u"NoMov");
    if (step == 0)
        step = 1;
    const int next = GetIntJkn(u"NoCount") != 0 ? number - step : number + step;
    // Past either end of the number range the old proposal stays, number and name together.
    if (next < 1 || next > 99999)
        return;
    // Room for 16 characters and the terminator; a longer name is cut. JZaMakeName works on this
    // buffer, which is then stored as the next name.
    WCHAR copy[17] = {};
    for (size_t i = 0; i < name.size() && i < 16; ++i)
        copy[i] = name[i];
    JZaMakeName(copy);
    WriteSetting(kShared, u"NextNo", format(u"%d", next));
    WriteSetting(kShared, u"NextNm", copy);
}

// Returns the number of observations, -1 for a slot outside the table or when the last slot of a
// full table was written, and kWriteRefused when the store did not take the block. The -1 for a
// full table therefore comes after a successful write. Apart from the remembered target height and
// mode, nothing changes before the store has accepted the block.
int GrabWork::WriteObservation(int slot, GrabObservation obs, const std::u16string& name) {
    if (slot < 0 || slot >= kMax)
        return -1;
    m_targetHeight = obs.targetHeight;
    m_recordMode = obs.recordMode;
    obs.kind = records::kGrabKindStored;
    GrabSlot& s = m_slots[size_t(slot)];
    const bool added = s.state != records::kGrabKindStored;
    // A rewrite reuses the slot's block and touches neither the point list nor the next number.
    if (!added) {
        int at = s.blockIndex;
        if (JDbData0put(m_obsNode.part, m_obsNode.node, m_obsNode.slot, &at, kBlock, &obs) != 0) {
            WriteError();
            return kWriteRefused;
        }
    } else {
        int at = -1;
        // Only the slot right after the last one may be new, since the table must stay without
        // gaps; with three observations that is slot 3. Any other empty slot is refused before the
        // store is called.
        if (slot != m_count ||
            JDbData0add(m_obsNode.part, m_obsNode.node, m_obsNode.slot, &at, kBlock, &obs) != 0) {
            WriteError();
            return kWriteRefused;
        }
        ++m_count;
        s.blockIndex = at;
        // The point gets its number and name in the list here, without coordinates; those come
        // from RegisterPoint. A number already listed takes the new name.
        const int i = JZaSearchNo(obs.pointNo);
        if (i < 0)
            JZaAppendNoName(obs.pointNo, name.c_str());
        else
            JZaPutNoName(i, obs.pointNo, name.c_str());
        AdvanceNumber(obs.pointNo, name);
    }
    WriteSetting(m_programNo, u"KirokuHoho", format(u"%d", obs.recordMode));
    WriteSetting(kShared, u"Fs", format(u"%.3f", obs.targetHeight));
    s.state = records::kGrabKindStored;
    s.pointNo = obs.pointNo;
    s.recordMode = obs.recordMode;
    // The last observation the table takes is copied too, so that recovery finds it.
    Safety(&obs);
    // m_count was raised above, so 1 together with added means the first observation of the
    // record.
    NoteVerticalZero(added && m_count == 1);
    // The last slot of a full table, stored or rewritten, has no next one: the maximum.
    return m_count >= kMax && slot + 1 >= kMax ? -1 : m_count;
}

void GrabWork::NoteVerticalZero(bool first) {
    // The observation block has no room: the header notes the convention of them all, and that
    // they were read under both once the setting changed between them.
    GrabHeader h;
    if (!ReadRootBlock(&h) || h.kind != records::kGrabKindHeader)
        return;
    const uint8_t now = records::VerticalZeroNote(Calls().verticalZero());
    uint8_t note = h.verticalZero;
    // The first observation sets the note whatever it held. Later ones change it only when their
    // convention differs, and then to mixed; a header without a note stays so, because the
    // convention of its earlier observations is unknown.
    if (first)
        note = now;
    else if (note != records::kVerticalZeroUnnoted && note != now)
        note = records::kVerticalZeroMixed;
    // Saves a store write for every observation that leaves the note as it is.
    if (note == h.verticalZero)
        return;
    h.verticalZero = note;
    int at = -1;
    if (JDbData0top(m_root.part, m_root.node, m_root.slot, &at) != 0 ||
        JDbData0put(m_root.part, m_root.node, m_root.slot, &at, kBlock, &h) != 0)
        WriteError();
}

// Deletes the block and closes the gap in the table: with five observations, deleting slot 1 moves
// slots 2 to 4 down by one and clears slot 4. The moved slots keep their block index, so this
// counts on the store leaving the indexes of the other blocks unchanged. The point itself stays in
// the point list.
bool GrabWork::DeleteObservation(int slot) {
    if (slot < 0 || slot >= m_count || m_slots[size_t(slot)].state != records::kGrabKindStored)
        return false;
    if (JDbData0del(m_obsNode.part, m_obsNode.node, m_obsNode.slot, m_slots[size_t(slot)].blockIndex) != 0) {
        WriteError();
        return false;
    }
    for (int i = slot; i + 1 < m_count; ++i)
        m_slots[size_t(i)] = m_slots[size_t(i) + 1];
    m_slots[size_t(m_count) - 1] = GrabSlot{};
    --m_count;
    return true;
}

namespace {

// 0 with X, Y (and Z when present) of a listed point with XY; the flags say what it has.
bool LookUp(int number, double* x, double* y, double* z, bool* hasZ, std::u16string* name) {
    *x = *y = *z = 0;
    *hasZ = false;
    const int i = number > 0 ? JZaSearchNo(number) : -1;
    if (i < 0)
        return false;
    // Filled before the XY test, so a point without coordinates still gives its name although the
    // result is false.
    if (name != nullptr) {
        WCHAR n[64] = {};
        if (JZaGetName(i, n) == 0)
            *name = TrimRight(n);
    }
    // The JZa calls answer 0 for yes, so a nonzero result here means the point has no XY.
    if (JZaHasXY(i) != 0 || JZaGetXY(i, x, y) != 0) {
        *x = *y = 0;
        return false;
    }
    *hasZ = JZaHasZ(i) == 0 && JZaGetZ(i, z) == 0;
    if (!*hasZ)
        *z = 0;
    return true;
}

} // namespace

// Status 1 means a point that is not listed or has no XY, 2 a station without a height. Either
// point missing replaces both: a station at (500, 200) without a backsight also becomes (0, 0),
// with the backsight at (10, 0), so angles then count from the X axis. If only the height is
// missing, the XY is kept and the height is 0.
StationBacksight GrabWork::ResolveStationBacksight() {
    StationBacksight r;
    bool hasZ = false, unused = false;
    double z = 0;
    if (!LookUp(m_stationNo, &stationX, &stationY, &stationZ, &hasZ, nullptr))
        r.stationStatus = 1;
    else if (!hasZ)
        r.stationStatus = 2;
    if (!LookUp(m_backsightNo, &backsightX, &backsightY, &z, &unused, nullptr))
        r.backsightStatus = 1;
    if (r.stationStatus == 1 || r.backsightStatus == 1) {
        stationX = stationY = stationZ = 0;
        backsightX = 10;
        backsightY = 0;
    } else if (r.stationStatus == 2) {
        stationZ = 0;
    }
    return r;
}

int GrabWork::StationPoint(int* no, std::u16string* name, double* x, double* y, double* z) const {
    bool hasZ = false;
    *no = m_stationNo;
    name->clear();
    return LookUp(m_stationNo, x, y, z, &hasZ, name) ? 0 : 1;
}

// Needs only XY for success; z is 0 when the backsight has no height.
int GrabWork::BacksightPoint(int* no, std::u16string* name, double* x, double* y, double* z) const {
    bool hasZ = false;
    *no = m_backsightNo;
    name->clear();
    return LookUp(m_backsightNo, x, y, z, &hasZ, name) ? 0 : 1;
}

} // namespace olza::coordgrab
