/*
 * Keeps one work record in memory alongside its copy in the database. Load reads the observations,
 * the elevation data and the registration; the save and delete methods write to the database first
 * and change memory once that succeeds, so a failed write leaves the data in memory as it was.
 * m_known and m_blocks run in parallel, the second holding each observation's database position. A
 * record has to exist, from Load or Create, before anything can be saved.
 */
#include "programs/stationcalc/station_work.h"

#include "libs/formkit/list_handlers.h"
#include "libs/formkit/program_settings.h"
#include "libs/formkit/write_error_box.h"
#include "libs/prefstore/prefstore.h"
#include "programs/stationcalc/shared_settings.h"

namespace olza::stationcalc {

namespace {

constexpr int kKnownBlock = sizeof(KnownPointObservation);

} // namespace

StationWork& StationWork::Get() {
    static StationWork work;
    return work;
}

// The data is reset before the first early return, so a new work or one not found starts empty
// instead of keeping the previous observations.
void StationWork::Load(int programNo, const std::u16string& title, int workNo) {
    formkit::ReportsHeld held;
    rounding = formkit::RoundingSettings();
    m_part = {workNo, u"", programNo, title, 1};
    m_known.clear();
    m_blocks.clear();
    current = 0;
    m_root = JDbNodeLoc{};
    m_elevation = {};
    m_elevation.targetHeight = formkit::SettingDouble(kShared, u"Fs", 0);
    m_registration = {};
    if (workNo == 0)
        return;
    WCHAR name[64] = {}, text[64] = {};
    int program = 0, value = 0;
    if (JDbPart0inf(workNo, name, &program, text, &value) == 0)
        m_part = {workNo, name, program, text, value};
    if (!FindRoot())
        return;
    int at = -1;
    if (JDbData0top(m_root.part, m_root.node, m_root.slot, &at) == 0) {
        KnownPointObservation o;
        // JDbData0get moves p on to the next block, so at still holds the position of the block
        // just read when it is stored, and follows p afterwards.
        for (int p = at; JDbData0get(m_root.part, m_root.node, m_root.slot, &p, kKnownBlock, &o) == 0;
             at = p) {
            m_known.push_back(o);
            m_blocks.push_back(at);
        }
    }
    JDbNodeLoc child{};
    if (Child(0, &child) && JDbData0top(child.part, child.node, child.slot, &at) == 0)
        JDbData0get(child.part, child.node, child.slot, &at, sizeof m_elevation, &m_elevation);
    if (Child(1, &child) && JDbData0top(child.part, child.node, child.slot, &at) == 0)
        JDbData0get(child.part, child.node, child.slot, &at, sizeof m_registration, &m_registration);
}

bool StationWork::FindRoot() {
    return m_part.workNo != 0 && JDbNode0serch(0, &m_root, 2, m_part.workNo, u"") == 0;
}

// Children are found by position: 0 is the first and holds the elevation data, 1 the second with
// the registration.
bool StationWork::Child(int which, JDbNodeLoc* node) {
    if (JDbNode0top(m_root.part, m_root.node, m_root.slot, node) != 0)
        return false;
    for (int i = 0; i < which; ++i)
        if (JDbNode0next(node) != 0)
            return false;
    return true;
}

int StationWork::Create(const std::u16string& name) {
    int number = m_part.workNo;
    // With all 999 numbers in use none is handed out: another work record must not be taken over.
    if (number == 0 && (JDbNext0partno(&number, 1) != 0 || number < 1 || number > 999))
        return 1;
    if (JDbPart0add(0, number, name.c_str(), m_part.programNo, m_part.text.c_str(), m_part.value) != 0)
        return 1;
    m_part.workNo = number;
    m_part.name = name;
    if (!FindRoot())
        return 1;
    JDbNodeLoc child{};
    // The two children are added only when the root has none, so calling Create again does not add
    // more.
    if (JDbNode0top(m_root.part, m_root.node, m_root.slot, &child) != 0 &&
        (JDbNode0add(m_root.part, m_root.node, m_root.slot, &child) != 0 ||
         JDbNode0add(m_root.part, m_root.node, m_root.slot, &child) != 0))
        return 1;
    return 0;
}

KnownPointObservation StationWork::ReadKnownPoint(int index) const {
    if (index >= 0 && index < count())
        return m_known[size_t(index)];
    // An index outside the stored range gives a fresh observation, with the target height and the
    // two switches taken from the settings.
    KnownPointObservation o;
    o.targetHeight = formkit::SettingDouble(kShared, u"Fs", 0);
    o.distanceMeasured = formkit::SettingInt(m_part.programNo, u"ModeSD", 1);
    o.elevationPoint = formkit::SettingInt(m_part.programNo, u"ModeD3", 1);
    return o;
}

bool StationWork::SaveKnownPoint(const KnownPointObservation& obs) {
    if (current < 0 || current >= records::kStationMaxKnownPoints)
        return false;
    // With 3 observations stored, current 1 overwrites the second and 3 appends a fourth.
    if (current < count()) {
        // A copy is passed because the call takes a pointer; m_blocks keeps its own value.
        int at = m_blocks[size_t(current)];
        if (JDbData0put(m_root.part, m_root.node, m_root.slot, &at, kKnownBlock, &obs) != 0) {
            WriteError();
            return false;
        }
        m_known[size_t(current)] = obs;
        return true;
    }
    int at = -1;
    if (!FindRoot() || JDbData0add(m_root.part, m_root.node, m_root.slot, &at, kKnownBlock, &obs) != 0) {
        WriteError();
        return false;
    }
    m_known.push_back(obs);
    m_blocks.push_back(at);
    return true;
}

void StationWork::DeleteKnownPoint() {
    if (current < 0 || current >= count())
        return;
    if (JDbData0del(m_root.part, m_root.node, m_root.slot, m_blocks[size_t(current)]) != 0) {
        WriteError();
        return;
    }
    // current stays as it is: it now means the following observation, or equals the count when the
    // last was deleted.
    m_known.erase(m_known.begin() + current);
    m_blocks.erase(m_blocks.begin() + current);
}

// The observation being edited is skipped, so saving it again under its own number is no
// duplicate.
bool StationWork::IsDuplicate(int pointNo) const {
    for (int i = 0; i < count(); ++i)
        if (i != current && m_known[size_t(i)].pointNo == pointNo)
            return true;
    return false;
}

bool StationWork::SaveChildBlock(int which, const void* block, int length) {
    JDbNodeLoc child{};
    int at = -1;
    if (!FindRoot() || !Child(which, &child))
        return false;
    // A child keeps one block: the first save adds it and later ones overwrite it.
    if (JDbData0top(child.part, child.node, child.slot, &at) == 0)
        return JDbData0put(child.part, child.node, child.slot, &at, length, block) == 0;
    return JDbData0add(child.part, child.node, child.slot, &at, length, block) == 0;
}

bool StationWork::SaveElevation(const ElevationObservation& obs) {
    if (!SaveChildBlock(0, &obs, sizeof obs)) {
        WriteError();
        return false;
    }
    m_elevation = obs;
    return true;
}

bool StationWork::SaveRegistration(const StationRegistration& reg) {
    if (!SaveChildBlock(1, &reg, sizeof reg)) {
        WriteError();
        return false;
    }
    m_registration = reg;
    return true;
}

// A handler set in onWriteError replaces the box.
void StationWork::WriteError() const {
    if (onWriteError) {
        onWriteError();
        return;
    }
    formkit::WriteErrorBox();
}

} // namespace olza::stationcalc
