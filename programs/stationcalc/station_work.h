#pragma once
// The program's data layer: the work record of program 111 (known-point observation blocks in
// the root node, the elevation observation in its first child, the registered station in its
// second), loaded into lists that keep each observation's block index for rewrites.

#include "common/records/station_records.h"

#include "libs/formkit/survey_rounding.h"
#include "libs/pointstore/pointstore.h"

#include <functional>
#include <string>
#include <vector>

namespace olza::stationcalc {

using records::ElevationObservation;
using records::KnownPointObservation;
using records::StationRegistration;

struct StationPartInfo {
    int workNo = 0;
    std::u16string name;
    int programNo = records::kStationProgram;
    std::u16string text;
    int value = 1;
};

class StationWork {
public:
    static StationWork& Get();

    // Resets the state from the settings and loads work record `workNo` (0: none yet).
    void Load(int programNo, const std::u16string& title, int workNo);
    // 0, or 1 with nothing written when no work record could be made or renamed.
    int Create(const std::u16string& name);

    // The observation at `index`, or a new one from the settings past the end.
    KnownPointObservation ReadKnownPoint(int index) const;
    // Rewrites the current index's block or appends one. False (reported, lists unchanged) when
    // the store refused: a list entry without a stored block would point nowhere.
    bool SaveKnownPoint(const KnownPointObservation& obs);
    void DeleteKnownPoint();
    // True when another index holds an observation of point `pointNo`.
    bool IsDuplicate(int pointNo) const;
    bool SaveElevation(const ElevationObservation& obs);
    bool SaveRegistration(const StationRegistration& reg);

    // The display and rounding settings, read when the program is loaded and kept for its run.
    formkit::RoundingSettings rounding;

    int count() const { return static_cast<int>(m_known.size()); }
    int current = 0;
    const StationPartInfo& part() const { return m_part; }
    const ElevationObservation& elevation() const { return m_elevation; }
    const StationRegistration& registration() const { return m_registration; }

    // The write-error box; tests count instead.
    std::function<void()> onWriteError;

private:
    bool FindRoot();
    bool Child(int which, JDbNodeLoc* node);
    bool SaveChildBlock(int which, const void* block, int length);
    void WriteError() const;

    StationPartInfo m_part;
    JDbNodeLoc m_root{};
    std::vector<KnownPointObservation> m_known;
    std::vector<int> m_blocks;
    ElevationObservation m_elevation;
    StationRegistration m_registration;
};

} // namespace olza::stationcalc
