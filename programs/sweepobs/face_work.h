#pragma once
// The program's data layer: the work record of program 34 (set-up, face and grid records in the
// root node, one point record per grid point in its first child), the list of the point records'
// block indices in grid order, the station values of the set-up, and point numbering. One
// instance per loaded library.

#include "common/records/face_records.h"

#include "libs/formkit/survey_rounding.h"
#include "libs/pointstore/pointstore.h"

#include <functional>
#include <string>
#include <vector>

namespace olza::sweepobs {

using records::FaceDefRecord;
using records::FaceGridRecord;
using records::FacePointRecord;
using records::FaceSetupRecord;

struct FacePartInfo {
    int number = 0; // 0: not created yet
    std::u16string name;
    int programNo = records::kFaceProgram;
    std::u16string title;
    int value = 1;
};

// What the reductions start from: the set-up's instrument height and station, and the azimuth
// of the backsight (radians).
struct StationValues {
    double ih = 0, xs = 0, ys = 0, zs = 0, azB = 0;
};

// What the reductions read: the station values and the rounding settings.
struct FaceStation {
    StationValues station;
    // The display and rounding settings, read when the program starts.
    formkit::RoundingSettings rounding;
};

class FaceWork : public FaceStation {
public:
    static FaceWork& Get();

    // Resets everything to the defaults and loads work record `partNo` (0: none yet); a record
    // that cannot be read keeps its default, silently.
    void Load(int programNo, const std::u16string& title, int partNo);
    void Free();

    // Creates the work record (when new) or renames it: 0, 1 no number or part refused, 2 to 4
    // the set-up, face or grid record refused. A full store hands out no number, so that no
    // other work record is taken over.
    int SavePart(const FacePartInfo& part);

    // Copy into the state and rewrite set-up (and face, and grid); false after a refused write
    // (reported), the state then as it was.
    bool StoreDef(const FaceDefRecord& def);
    bool StoreAll(const FaceGridRecord& grid);
    // Also computes the station values.
    bool StoreSetup(const FaceSetupRecord& setup);
    void StampStartTime();
    void StampEndTime();

    // 0, or 1 when the store refused (nothing appended).
    int AddPointRecord(const FacePointRecord& record);
    bool GetPointRecord(int position, FacePointRecord* record) const;
    bool PutPointRecord(int position, const FacePointRecord& record);
    // False when the store refused to unlink the point records (reported; they stay listed).
    bool DeletePointRecords();
    int FindPointRecord(int pointNo) const;
    int pointCount() const { return static_cast<int>(m_points.size()); }

    const FacePartInfo& part() const { return m_part; }
    const FaceSetupRecord& setup() const { return m_setup; }
    const FaceDefRecord& def() const { return m_def; }
    const FaceGridRecord& grid() const { return m_grid; }

    // The write-error box; tests count instead.
    std::function<void()> onWriteError;
    void WriteError() const;

private:
    bool FindRoot();
    bool Rewrite(int records);

    FacePartInfo m_part;
    FaceSetupRecord m_setup;
    FaceDefRecord m_def;
    FaceGridRecord m_grid;
    JDbNodeLoc m_root{}, m_child{}; // the root and its first child (the point records)
    std::vector<int> m_points;      // block index per grid position
};

// The next point number and name offered (common settings "NextNo", "NextNm"); 1 when unset.
void GetNextPointNo(int* number, std::u16string* name);
void SetNextPointNo(int number, const std::u16string& name);

} // namespace olza::sweepobs
