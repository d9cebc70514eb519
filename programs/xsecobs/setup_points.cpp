// The set-ups of the open work record and the points of the current one: their tables, the
// defaults of a new record, writing, inserting and deleting, and the safety copies.

#include "programs/xsecobs/work_record.h"

#include "outside/VIGILANC/vigilanc.h"
#include "programs/section-common/store_walk.h"

#include <algorithm>
#include <cstring>

namespace olza::xsecobs {

using namespace records;

// Views an observation record as a set-up record by copying its bytes. FromSetup does the reverse,
// and each copies the size of its target, so both types must stay equal in size and agree on the
// place of kind.
XsecSetupRecord AsSetup(const XsecObsRecord& r) {
    XsecSetupRecord s;
    std::memcpy(static_cast<void*>(&s), static_cast<const void*>(&r), sizeof s);
    return s;
}

XsecObsRecord FromSetup(const XsecSetupRecord& s) {
    XsecObsRecord r;
    std::memcpy(static_cast<void*>(&r), static_cast<const void*>(&s), sizeof r);
    return r;
}

XsecSetupEntry EntryOf(const XsecSetupRecord& r, const JDbNodeLoc& node) {
    XsecSetupEntry e;
    std::memcpy(e.name, r.name, sizeof r.name);
    // Ends the name after at most six characters, whatever the record holds there.
    e.name[6] = u'\0';
    e.method = r.method;
    e.node = node;
    return e;
}

// An index equal to SetupCount is allowed and means a set-up not yet stored.
void XsecWork::SetCurrent(int i) {
    m_current = std::clamp(i, 0, kXsecMaxSetups - 1);
}

const XsecSetupEntry* XsecWork::Setup(int i) const {
    return i >= 0 && i < SetupCount() ? &m_setups[static_cast<size_t>(i)] : nullptr;
}

void XsecWork::Select(int i) {
    // The table always has kXsecMaxPoints + 1 slots, the unused ones free; SlotKind and the insert
    // and delete code rely on that fixed size. An index without a stored set-up leaves an empty
    // node.
    m_points.assign(kXsecMaxPoints + 1, XsecPointSlot{});
    const XsecSetupEntry* e = Setup(i);
    m_pointNode = e ? e->node : JDbNodeLoc{};
    size_t n = 0;
    section::ForEachBlock(m_pointNode, sizeof(XsecObsRecord), [&](int at, const void* bytes) {
        XsecObsRecord r;
        std::memcpy(&r, bytes, sizeof r);
        m_points[n++] = {r.kind == kXsecKindSetup ? kSlotSetup : kSlotObs, at};
        // False once the last slot is filled; the walk has to end there, since n would then point
        // past the table.
        return n < m_points.size();
    });
}

int XsecWork::DeleteSetup(int i) {
    const XsecSetupEntry* e = Setup(i);
    if (!e)
        return 0;
    // The store is changed first, so a failed delete leaves the list intact. The current index and
    // the point table are not adjusted and may refer to the deleted set-up until they are selected
    // anew.
    if (JDbNode0del(e->node.part, e->node.node, e->node.slot) != 0) {
        Fail();
        return 1;
    }
    m_setups.erase(m_setups.begin() + i);
    return 0;
}

// Counts every slot in use, including the set-up in slot 0 and inserted slots not yet written.
int XsecWork::PointCount() const {
    return static_cast<int>(std::count_if(m_points.begin(), m_points.end(),
                                          [](const XsecPointSlot& s) { return s.kind != kSlotFree; }));
}

int XsecWork::SlotKind(int i) const {
    return i >= 0 && i <= kXsecMaxPoints ? m_points[static_cast<size_t>(i)].kind : kSlotFree;
}

// Returns 0 with the stored record, or 1 with defaults for a free, inserted or unreadable slot, so
// *out is filled either way. The defaults come from the last values written or carried.
int XsecWork::ReadPoint(int i, XsecObsRecord* out) const {
    const int kind = SlotKind(i);
    if (kind == kSlotSetup || kind == kSlotObs) {
        if (section::ReadBlock(m_pointNode, m_points[static_cast<size_t>(i)].dataIndex, sizeof *out, out))
            return 0;
    }
    if (i <= 0) {
        XsecSetupRecord s;
        s.kind = kind;
        s.method = m_setupMethod;
        // A new set-up is offered the last turning point's name, at most 6 characters of 2 bytes
        // each.
        std::memcpy(s.name, m_lastTp.c_str(), std::min<size_t>(m_lastTp.size(), 6) * 2);
        s.height = m_setupMethod == kXsecTsIndirect ? m_lastTarget : 0.0;
        *out = FromSetup(s);
        return 1;
    }
    XsecObsRecord r;
    r.kind = kind;
    const uint8_t own = m_setupMethod == kXsecLevelSetup ? kXsecLevelObs : kXsecTsObs;
    // Pole continues only from an earlier point of the same set-up: after a pole observation point
    // 5 defaults to pole, while point 1 gets the method that fits the set-up.
    r.method = m_lastMethod == kXsecPoleObs && i > 1 ? kXsecPoleObs : own;
    r.continuous = m_lastContinuous;
    r.auxiliary = m_lastAux;
    r.connect = m_lastConnect;
    r.side = m_lastSide;
    // The first point after a set-up starts a new chain: no pole carried over.
    if (i == 1 && m_lastMethod == kXsecPoleObs) {
        r.continuous = 0;
        r.auxiliary = 0;
        r.connect = 1;
    }
    r.height = r.method == kXsecTsObs ? m_lastTarget : r.method == kXsecLevelObs ? m_lastForesight : 0.0;
    *out = r;
    return 1;
}

void XsecWork::AddTp(const char16_t* name) {
    const std::u16string n(name, std::find(name, name + 6, u'\0'));
    // Remembered even when the list already has the name or is full at 100, because it is the
    // default name for the next set-up.
    m_lastTp = n;
    if (std::find(m_tpNames.begin(), m_tpNames.end(), n) == m_tpNames.end() && m_tpNames.size() < 100)
        m_tpNames.push_back(n);
}

// Keeps the values ReadPoint offers as the next defaults. With flags false, only the method, the
// height and the turning point name are taken over.
void XsecWork::Carry(const XsecObsRecord& r, bool flags) {
    m_lastMethod = r.method;
    if (r.method == kXsecTsObs)
        m_lastTarget = r.height;
    else if (r.method == kXsecLevelObs)
        m_lastForesight = r.height;
    if (r.tp == 1)
        AddTp(r.tpName);
    if (flags) {
        m_lastContinuous = r.continuous;
        m_lastAux = r.auxiliary;
        m_lastConnect = r.connect;
        m_lastSide = r.side;
    }
}

void XsecWork::Safety(const XsecObsRecord& r) const {
    XsecSafetyPayload p;
    p.workRecord = m_workNo;
    p.addedDistance = m_menuAdded;
    std::memcpy(p.record, &r, sizeof r);
    safety.Written(VigilancyWrite(static_cast<uint16_t>(m_programNo), &p, sizeof p));
}

// Writes slot i by its kind: a free slot is appended, an inserted one goes in front of its
// successor, and a stored one is overwritten. Slot 0 is the set-up, and writing it while free also
// creates the node its points live in. The tables, the defaults and the safety copy change only
// after the store has accepted the record, so on a failure the slot keeps its kind and the caller
// can try again.
int XsecWork::WritePoint(int i, const XsecObsRecord& r) {
    const int kind = SlotKind(i);
    if (i < 0 || i > kXsecMaxPoints || m_workNo == 0) {
        Fail();
        return 1;
    }
    JDbNodeLoc node = m_pointNode;
    bool newNode = false;
    int at = m_points[static_cast<size_t>(i)].dataIndex;
    bool ok = false;
    if (kind == kSlotFree) {
        if (i == 0) {
            newNode = SetupCount() < kXsecMaxSetups &&
                      JDbNode0add(m_setupNode.part, m_setupNode.node, m_setupNode.slot, &node) == 0;
            ok = newNode;
        } else {
            // A point needs the node of a stored set-up, so slot 0 has to be written first.
            ok = node.part != 0;
        }
        at = -1;
        ok = ok && JDbData0add(node.part, node.node, node.slot, &at, sizeof r, &r) == 0;
        // A set-up node without its set-up record would take the next observations nowhere.
        if (!ok && newNode)
            JDbNode0del(node.part, node.node, node.slot);
    } else if (kind == kSlotInserted) {
        // In front of the next stored record; at the end when none follows.
        auto next = std::find_if(m_points.begin() + i + 1, m_points.end(), [](const XsecPointSlot& s) {
            return s.kind == kSlotSetup || s.kind == kSlotObs;
        });
        at = next != m_points.end() ? next->dataIndex : -1;
        ok = node.part != 0 &&
             (next != m_points.end() ? JDbData0ins(node.part, node.node, node.slot, &at, sizeof r, &r) == 0
                                     : JDbData0add(node.part, node.node, node.slot, &at, sizeof r, &r) == 0);
    } else {
        ok = node.part != 0 && JDbData0put(node.part, node.node, node.slot, &at, sizeof r, &r) == 0;
        // The index was passed by address, so it is taken from the table again to keep the slot on
        // its own record.
        at = m_points[static_cast<size_t>(i)].dataIndex;
    }
    if (!ok) {
        Fail();
        return 1;
    }
    if (newNode) {
        m_pointNode = node;
        // Capped at the count so that the insert position never lies past the end of the list.
        const auto pos = std::min(m_current, SetupCount());
        m_setups.insert(m_setups.begin() + pos, EntryOf(AsSetup(r), node));
    } else if (i == 0 && kind == kSlotSetup && m_current < SetupCount()) {
        // Goes through EntryOf so that the list's name is cut and ended the same way as for a new
        // set-up.
        const XsecSetupEntry e = EntryOf(AsSetup(r), node);
        std::memcpy(m_setups[static_cast<size_t>(m_current)].name, e.name, sizeof e.name);
        m_setups[static_cast<size_t>(m_current)].method = e.method;
    }
    m_points[static_cast<size_t>(i)] = {i == 0 ? kSlotSetup : kSlotObs, at};
    if (i == 0) {
        const XsecSetupRecord s = AsSetup(r);
        // The points that follow take their default method from here and, after an indirect
        // set-up, their target height too.
        m_setupMethod = s.method;
        if (s.method == kXsecTsIndirect)
            m_lastTarget = s.height;
    } else {
        Carry(r, true);
    }
    Safety(r);
    return 0;
}

int XsecWork::InsertBefore(int i) {
    // The last slot has to be free, because pop_back drops it to keep the table's size.
    if (i < 1 || i > kXsecMaxPoints || m_points.back().kind != kSlotFree)
        return 1;
    // Nothing reaches the store until WritePoint. Inserting before 3 moves the old 3 to 4 and
    // leaves an empty slot 3.
    m_points.insert(m_points.begin() + i, XsecPointSlot{kSlotInserted, -1});
    m_points.pop_back();
    return 0;
}

int XsecWork::DeletePoint(int i) {
    const int kind = SlotKind(i);
    if (i < 1 || kind == kSlotFree || kind == kSlotSetup)
        return 0;
    // An inserted slot has no record yet, so only its place in the table goes. For a stored point
    // the table changes only once the store has deleted it.
    if (kind == kSlotObs && JDbData0del(m_pointNode.part, m_pointNode.node, m_pointNode.slot,
                                        m_points[static_cast<size_t>(i)].dataIndex) != 0) {
        Fail();
        return 1;
    }
    m_points.erase(m_points.begin() + i);
    // A free slot at the end restores the table's fixed size.
    m_points.push_back(XsecPointSlot{});
    return 0;
}

} // namespace olza::xsecobs
