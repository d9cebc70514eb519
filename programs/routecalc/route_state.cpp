/*
 * Keeps one route in memory and in its work record, with the header in the root node and the rest
 * in child nodes. For methods 1 to 3 node 1 holds the start record followed by the input records,
 * and node 2 the main points; method 4 keeps its main points in node 1. Two lists hold the block
 * numbers of the records, not the records, and change only after the store has accepted a change.
 * Load must run before the other work, because it creates the server that saving the header and
 * reloading conditions use, and Free drops that server again.
 */
#include "programs/routecalc/route_state.h"

#include "libs/prefstore/prefstore.h"

#include <algorithm>
#include <cstring>

namespace olza::routecalc {
namespace {

constexpr size_t kTitleChars = 19;
constexpr size_t kNameChars = 12;
// IpRecord, KataElement and MainPoint are all read and written with this size, so a change to any
// of their layouts must keep it or the store calls run past the record.
constexpr int kRecordSize = 48;

} // namespace

RouteState::RouteState() = default;

RouteState::~RouteState() = default;

void RouteState::Load(int programNo, const std::u16string& title, int workRecord) {
    // Everything from an earlier route is reset before the store is read. Each early return below
    // therefore leaves a usable state, with the has-flags telling how far the reading came.
    m_server = std::make_unique<Cal_Server>();
    m_title = title.substr(0, kTitleChars);
    m_programNo = programNo;
    m_workRecord = workRecord;
    m_name.clear();
    m_header = RouteHeader{};
    m_server->GetConditions(&m_conditions);
    m_sinKeta = static_cast<int16_t>(GetIntJkn(u"SinKeta"));
    m_sinHoho = GetIntJkn(u"SinHoho");
    // The default pitch comes from the conditions, so they must be fetched first; a stored header
    // replaces it further down.
    m_header.pitch = m_conditions.defaultPitch;
    m_start = RouteStart{};
    m_hasStart = false;
    m_hasRoot = m_hasNode1 = m_hasNode2 = false;
    m_inputs.clear();
    m_mainPoints.clear();
    if (workRecord == 0)
        return;

    WCHAR name[16] = {}, title_read[24] = {};
    int program = 0, value = 0;
    if (JDbPart0inf(workRecord, name, &program, title_read, &value) == 0)
        m_name = std::u16string(name).substr(0, kNameChars);
    if (JDbNode0serch(0, &m_root, 2, workRecord, u"") != 0)
        return;
    m_hasRoot = true;
    int data = -1;
    // Read into a local, so a failed read leaves m_header with its defaults and the default pitch.
    RouteHeader header;
    if (JDbData0top(m_root.part, m_root.node, m_root.slot, &data) != 0 ||
        JDbData0get(m_root.part, m_root.node, m_root.slot, &data, sizeof header, &header) != 0)
        return;
    m_header = header;
    // The server converts stations at this route's pitch.
    m_server->SetPitch(static_cast<int16_t>(std::clamp(m_header.pitch, 0, 100)));
    if (JDbNode0top(m_root.part, m_root.node, m_root.slot, &m_node1) != 0)
        return;
    m_hasNode1 = true;
    if (JDbData0top(m_node1.part, m_node1.node, m_node1.slot, &data) != 0)
        return;
    // Method 4 has no start record: its main points begin at node 1's first block, so the reading
    // ends here.
    if (IsMethod4()) {
        ReadBlocks(m_node1, data, &m_mainPoints);
        return;
    }
    if (m_header.method < records::kMethodIpXy || m_header.method > records::kMethodKata)
        return;
    RouteStart start;
    // This read also moves data on to the block after the start record, which is where the input
    // records begin.
    if (JDbData0get(m_node1.part, m_node1.node, m_node1.slot, &data, sizeof start, &start) != 0)
        return;
    m_start = start;
    m_hasStart = true;
    ReadBlocks(m_node1, data, &m_inputs);
    // JDbNode0next changes the location it is given, so it works on a copy and m_node1 stays in
    // place.
    m_node2 = m_node1;
    if (JDbNode0next(&m_node2) != 0)
        return;
    m_hasNode2 = true;
    if (JDbData0top(m_node2.part, m_node2.node, m_node2.slot, &data) == 0)
        ReadBlocks(m_node2, data, &m_mainPoints);
}

// The 48-byte blocks from `first` on, until one cannot be read.
void RouteState::ReadBlocks(const JDbNodeLoc& node, int first, std::vector<int>* list) const {
    uint8_t buffer[kRecordSize];
    int data = first;
    while (data >= 0) {
        // The read moves data to the following block, so the number of the current one is kept
        // beforehand for the list. A negative number ends the chain.
        const int index = data;
        if (JDbData0get(node.part, node.node, node.slot, &data, kRecordSize, buffer) != 0)
            break;
        list->push_back(index);
    }
}

// The node flags and the header stay as they are; with the lists empty, reading a record by index
// is refused until the next Load.
void RouteState::Free() {
    m_inputs.clear();
    m_mainPoints.clear();
    m_server.reset();
}

void RouteState::SetRouteName(const std::u16string& name) {
    m_name = name.substr(0, kNameChars);
}

int RouteState::WriteHeader() {
    // Overwrites the root's first block, so it works only once SaveHeader has added that block or
    // Load has found the root with it.
    int data = -1;
    if (!m_hasRoot || JDbData0top(m_root.part, m_root.node, m_root.slot, &data) != 0)
        return -1;
    return JDbData0put(m_root.part, m_root.node, m_root.slot, &data, sizeof m_header, &m_header);
}

int RouteState::AddChild(JDbNodeLoc* out) {
    // The caller sets the has-flag itself, which lets ReplaceMainPoints keep its new node apart
    // until the old one is gone.
    return JDbNode0add(m_root.part, m_root.node, m_root.slot, out);
}

int RouteState::SaveHeader(int method, int pitch) {
    m_header.pitch = pitch;
    // The method is taken only while none is set. A later save can change the pitch but not the
    // method, since the layout of the nodes depends on it.
    if (m_header.method == records::kMethodNone)
        m_header.method = method;
    int result = 0;
    if (m_workRecord != 0) {
        // Both writes are tried even when the first fails, and a failure of either gives -1.
        if (JDbPart0add(0, m_workRecord, m_name.c_str(), m_programNo, m_title.c_str(), 1) != 0)
            result = -1;
        if (WriteHeader() != 0)
            result = -1;
    } else {
        // With every number in use the store has none to give: a new route must not take over
        // another work record, so nothing is created.
        int part = 0;
        if (JDbNext0partno(&part, 1) != 0 || part <= 0)
            return -1;
        if (JDbPart0add(0, part, m_name.c_str(), m_programNo, m_title.c_str(), 1) != 0)
            return -1;
        m_workRecord = part;
        // The root node is looked up right after the part is added, because every later node and
        // block is placed through m_root.
        if (JDbNode0serch(0, &m_root, 2, part, u"") != 0)
            return -1;
        m_hasRoot = true;
        int data = -1;
        if (JDbData0add(m_root.part, m_root.node, m_root.slot, &data, sizeof m_header, &m_header) != 0)
            result = -1;
    }
    // The server has to follow the new pitch, or stations would still be converted at the earlier
    // one.
    m_server->SetPitch(static_cast<int16_t>(pitch));
    return result;
}

// Steps 1 and 3 of a start-record save: the method, then the 40 bytes as node 1's first block.
int RouteState::WriteStart(int method) {
    if (!m_hasRoot)
        return -1;
    // A route's method never changes: another method's start would overwrite its records.
    if (m_header.method != records::kMethodNone && m_header.method != method)
        return -1;
    // The method goes to the store before the start record does, because Load needs it to know how
    // to read node 1.
    if (m_header.method == records::kMethodNone) {
        m_header.method = method;
        if (WriteHeader() != 0)
            return -1;
    }
    m_hasStart = true;
    int data = -1;
    // The start record must be node 1's first block: Load reads the first block as the start and
    // takes all those behind it as inputs.
    if (!m_hasNode1) {
        if (AddChild(&m_node1) != 0)
            return -1;
        m_hasNode1 = true;
        return JDbData0add(m_node1.part, m_node1.node, m_node1.slot, &data, sizeof m_start, &m_start);
    }
    // Node 1 can exist without a block when an earlier add of the start record failed. The record
    // is then added, since there is nothing to overwrite.
    if (JDbData0top(m_node1.part, m_node1.node, m_node1.slot, &data) != 0)
        return JDbData0add(m_node1.part, m_node1.node, m_node1.slot, &data, sizeof m_start, &m_start);
    return JDbData0put(m_node1.part, m_node1.node, m_node1.slot, &data, sizeof m_start, &m_start);
}

int RouteState::SaveStartXy(double startAddDist, int bpNo, int epNo, int firstStakeNo) {
    // Tested here as well as in WriteStart, so that a refusal leaves the start values in memory
    // untouched.
    if (m_header.method != records::kMethodNone && m_header.method != records::kMethodIpXy)
        return -1;
    m_start.xy.startAddDist = startAddDist;
    m_start.xy.bpNo = bpNo;
    m_start.xy.epNo = epNo;
    m_start.xy.firstStakeNo = firstStakeNo;
    return WriteStart(records::kMethodIpXy);
}

int RouteState::SaveStartAng(double startAddDist, int bpNo, int epNo, double bpDirection, double bpDistance,
                             int firstStakeNo) {
    if (m_header.method != records::kMethodNone && m_header.method != records::kMethodIpAng)
        return -1;
    m_start.ang.startAddDist = startAddDist;
    m_start.ang.bpNo = bpNo;
    m_start.ang.epNo = epNo;
    m_start.ang.bpDirection = bpDirection;
    m_start.ang.bpDistance = bpDistance;
    m_start.ang.firstStakeNo = firstStakeNo;
    return WriteStart(records::kMethodIpAng);
}

int RouteState::SaveStartKata(double startAddDist, int bpNo, double bpDirection) {
    if (m_header.method != records::kMethodNone && m_header.method != records::kMethodKata)
        return -1;
    m_start.kata.startAddDist = startAddDist;
    m_start.kata.bpNo = bpNo;
    m_start.kata.bpDirection = bpDirection;
    return WriteStart(records::kMethodKata);
}

// Tests only that there is a start record, not which method it belongs to. The caller picks the
// getter by the header's method.
int RouteState::GetStartXy(records::RouteStartXy* out) const {
    if (!m_hasStart)
        return -1;
    *out = m_start.xy;
    return 0;
}

int RouteState::GetStartAng(records::RouteStartAng* out) const {
    if (!m_hasStart)
        return -1;
    *out = m_start.ang;
    return 0;
}

int RouteState::GetStartKata(records::RouteStartKata* out) const {
    if (!m_hasStart)
        return -1;
    *out = m_start.kata;
    return 0;
}

void RouteState::ReloadConditions() {
    // The server reloads first and the copy is taken from it afterwards; in the other order the
    // route would keep the old conditions. The header's pitch is not touched.
    m_server->ReloadConditions();
    m_server->GetConditions(&m_conditions);
}

std::u16string RouteState::GetDefaultIpName() const {
    char16_t name[std::size(AlignConditions{}.ipName)];
    std::memcpy(name, m_conditions.ipName, sizeof name);
    // A name that fills the whole array has no ending zero, so the last character is given up for
    // one.
    name[std::size(name) - 1] = u'\0';
    return name;
}

int RouteState::ReadIp(int index, void* record48) const {
    if (index < 0 || index >= IpCount())
        return -1;
    if (!m_hasNode1)
        return -2;
    // A copy of the block number is passed because the read moves it on; the list entry must keep
    // pointing at this record.
    int data = m_inputs[static_cast<size_t>(index)];
    return JDbData0get(m_node1.part, m_node1.node, m_node1.slot, &data, kRecordSize, record48);
}

int RouteState::ReadIpXy(int index, IpRecord* out) const {
    IpRecord record{};
    const int result = ReadIp(index, &record);
    if (result == 0) {
        // These two values are cleared for the by-coordinates method, so its callers get 0
        // whatever the block holds. The output is written only when the read succeeds.
        record.ia = 0;
        record.nextDistance = 0;
        *out = record;
    }
    return result;
}

int RouteState::ReadIpAng(int index, IpRecord* out) const {
    return ReadIp(index, out);
}

int RouteState::ReadKata(int index, KataElement* out) const {
    return ReadIp(index, out);
}

// The codes tell the causes apart: -2 without node 1, -3 without the node of the main points, -1
// for an index outside the list. Other values come from the store.
int RouteState::ReadMainPoint(int index, MainPoint* out) const {
    if (!m_hasNode1)
        return -2;
    if (!HasMainNode())
        return -3;
    if (index < 0 || index >= MainPointCount())
        return -1;
    int data = m_mainPoints[static_cast<size_t>(index)];
    const JDbNodeLoc& node = MainNode();
    return JDbData0get(node.part, node.node, node.slot, &data, kRecordSize, out);
}

// An index inside the list overwrites that record, and an index equal to the count appends one.
// With 3 records, 0 to 2 overwrite, 3 appends and 4 gives -2, so no gap can arise.
int RouteState::PutIp(int index, const void* record48) {
    if (!m_hasNode1)
        return -1;
    if (index >= 0 && index < IpCount()) {
        int data = m_inputs[static_cast<size_t>(index)];
        return JDbData0put(m_node1.part, m_node1.node, m_node1.slot, &data, kRecordSize, record48);
    }
    if (index != IpCount())
        return -2;
    if (IpCount() >= records::kMaxRouteInputs)
        return kListFull;
    int data = -1;
    // A refused block gets no list item, so the list stays in step with the store.
    if (JDbData0add(m_node1.part, m_node1.node, m_node1.slot, &data, kRecordSize, record48) != 0)
        return -1;
    m_inputs.push_back(data);
    // kListFilled is not a failure: the record is stored, and it was the last one that fits.
    // kListFull above means that nothing was written.
    return IpCount() == records::kMaxRouteInputs ? kListFilled : 0;
}

int RouteState::InsertIp(int index, const void* record48) {
    if (!m_hasNode1)
        return -1;
    const int before = IpCount();
    if (before >= records::kMaxRouteInputs)
        return kListFull;
    if (index >= 0 && index < before) {
        // The number goes in as the block to insert at and is used afterwards as the new block's
        // number. Inserting n at 1 into a, b, c gives a, n, b, c in both the store and the list.
        int data = m_inputs[static_cast<size_t>(index)];
        if (JDbData0ins(m_node1.part, m_node1.node, m_node1.slot, &data, kRecordSize, record48) != 0)
            return -1;
        m_inputs.insert(m_inputs.begin() + index, data);
    } else if (index == before) {
        int data = -1;
        if (JDbData0add(m_node1.part, m_node1.node, m_node1.slot, &data, kRecordSize, record48) != 0)
            return -1;
        m_inputs.push_back(data);
    } else {
        return -2;
    }
    return before == records::kMaxRouteInputs - 1 ? kListFilled : 0;
}

int RouteState::DeleteIp(int index) {
    if (index < 0 || index >= IpCount())
        return -1;
    if (!m_hasNode1)
        return -2;
    const int result =
        JDbData0del(m_node1.part, m_node1.node, m_node1.slot, m_inputs[static_cast<size_t>(index)]);
    // The entry goes only after the store has deleted the block; the numbers of the remaining
    // blocks are kept as they are.
    if (result == 0)
        m_inputs.erase(m_inputs.begin() + index);
    return result;
}

int RouteState::PutMainPoint(int index, const MainPoint& record) {
    if (!m_hasRoot)
        return -1;
    // A main point put into a route without a method makes it a method 4 route, and this is
    // written before any node is added.
    if (m_header.method == records::kMethodNone) {
        m_header.method = records::kMethodElem;
        if (WriteHeader() != 0)
            return -1;
    }
    // Only method 4 may create node 1 here. For the other methods it must already exist with the
    // start record in it, otherwise a main point would become its first block.
    if (!m_hasNode1) {
        if (!IsMethod4() || AddChild(&m_node1) != 0)
            return -1;
        m_hasNode1 = true;
    }
    // Methods 1 to 3 get node 2 with their first main point; it follows node 1, which is where
    // Load looks for it.
    if (!IsMethod4() && !m_hasNode2) {
        if (AddChild(&m_node2) != 0)
            return -1;
        m_hasNode2 = true;
    }
    // Chosen only after the steps above, since the method and the nodes may just have been set.
    const JDbNodeLoc& node = MainNode();
    if (index >= 0 && index < MainPointCount()) {
        int data = m_mainPoints[static_cast<size_t>(index)];
        return JDbData0put(node.part, node.node, node.slot, &data, kRecordSize, &record);
    }
    if (index != MainPointCount())
        return -3;
    if (MainPointCount() >= records::kMaxMainPoints)
        return kListFull;
    int data = -1;
    if (JDbData0add(node.part, node.node, node.slot, &data, kRecordSize, &record) != 0)
        return -1;
    m_mainPoints.push_back(data);
    return MainPointCount() == records::kMaxMainPoints ? kListFilled : 0;
}

int RouteState::InsertMainPoint(int index, const MainPoint& record) {
    if (!m_hasNode1)
        return -1;
    if (!HasMainNode())
        return -2;
    // The count is taken before the insertion, so the test at the end recognises the record that
    // takes the last free place.
    const int before = MainPointCount();
    if (before >= records::kMaxMainPoints)
        return kListFull;
    const JDbNodeLoc& node = MainNode();
    if (index >= 0 && index < before) {
        // As in InsertIp, the number names the place on the way in and the new block on the way
        // out.
        int data = m_mainPoints[static_cast<size_t>(index)];
        if (JDbData0ins(node.part, node.node, node.slot, &data, kRecordSize, &record) != 0)
            return -1;
        m_mainPoints.insert(m_mainPoints.begin() + index, data);
    } else if (index == before) {
        int data = -1;
        if (JDbData0add(node.part, node.node, node.slot, &data, kRecordSize, &record) != 0)
            return -1;
        m_mainPoints.push_back(data);
    } else {
        return -2;
    }
    return before == records::kMaxMainPoints - 1 ? kListFilled : 0;
}

int RouteState::DeleteMainPoint(int index) {
    if (index < 0 || index >= MainPointCount())
        return -1;
    if (!m_hasNode1)
        return -2;
    if (!HasMainNode())
        return -3;
    const JDbNodeLoc& node = MainNode();
    const int result = JDbData0del(node.part, node.node, node.slot, m_mainPoints[static_cast<size_t>(index)]);
    // When the store refuses, the entry stays, so list and node still describe the same records.
    if (result == 0)
        m_mainPoints.erase(m_mainPoints.begin() + index);
    return result;
}

// Unlike PutMainPoint it creates no node and sets no method, so the node must exist already. It
// also returns 0 for the record that fills the list.
int RouteState::AppendMainPoint(const MainPoint& record) {
    if (!HasMainNode())
        return -1;
    if (MainPointCount() >= records::kMaxMainPoints)
        return kListFull;
    const JDbNodeLoc& node = MainNode();
    int data = -1;
    if (JDbData0add(node.part, node.node, node.slot, &data, kRecordSize, &record) != 0)
        return -1;
    m_mainPoints.push_back(data);
    return 0;
}

int RouteState::ReplaceMainPoints(const std::vector<MainPoint>& records) {
    // Method 4 is refused because its main points are in node 1, which this exchange never
    // replaces. The size is tested before the store is touched, so too many records change
    // nothing.
    if (!m_hasRoot || !m_hasNode1 || IsMethod4() ||
        records.size() > static_cast<size_t>(records::kMaxMainPoints))
        return -1;
    // A calculation cut short (power loss) may have left its new node behind node 2: unlinked
    // first, or the new node would not become node 2 once the old one goes.
    const JDbNodeLoc base = m_hasNode2 ? m_node2 : m_node1;
    for (int guard = 0; guard < 1000; ++guard) {
        // Each round starts again from the base node, because deleting its follower brings the
        // next one up behind it. The loop ends when nothing follows.
        JDbNodeLoc stray = base;
        if (JDbNode0next(&stray) != 0)
            break;
        if (JDbNode0del(stray.part, stray.node, stray.slot) != 0)
            return -1;
    }
    JDbNodeLoc fresh{};
    if (AddChild(&fresh) != 0)
        return -1;
    std::vector<int> blocks;
    for (const MainPoint& m : records) {
        int data = -1;
        if (JDbData0add(fresh.part, fresh.node, fresh.slot, &data, kRecordSize, &m) != 0) {
            // A refused block takes the whole new node away again; the old node and m_mainPoints
            // have not been changed yet, so the route keeps its earlier main points.
            JDbNode0del(fresh.part, fresh.node, fresh.slot);
            return -1;
        }
        blocks.push_back(data);
    }
    // Only now the old main points go; the new node follows node 1 once the old one is unlinked.
    if (m_hasNode2 && JDbNode0del(m_node2.part, m_node2.node, m_node2.slot) != 0) {
        JDbNode0del(fresh.part, fresh.node, fresh.slot);
        return -1;
    }
    // The members change last, when the store holds just the new node, so no failure above can
    // leave them pointing at a deleted one. An empty set of records also ends here, with an empty
    // node 2.
    m_node2 = fresh;
    m_hasNode2 = true;
    m_mainPoints = std::move(blocks);
    return 0;
}

double RouteState::MaxPlus() const {
    // The plus distance must stay below one full pitch: a pitch of 20 gives 19.9999.
    return m_header.pitch - 0.0001;
}

double RouteState::MaxAddDist() const {
    // With a pitch of 20 this is 199999.9999, one step of 0.0001 short of 10000 pitches.
    return 10000.0 * m_header.pitch - 0.0001;
}

double RouteState::MinAddDist() const {
    // With a pitch of 20 this is -19999.9999, so added distances may start before zero by just
    // under 1000 pitches.
    return -1000.0 * m_header.pitch + 0.0001;
}

} // namespace olza::routecalc
