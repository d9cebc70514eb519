#pragma once
// The program's data layer: the work record of a coordinate check (the set-up block in the root
// node, one check-point block per check point in its first child node), the header in the part
// table, and the in-memory check-point list. One instance per loaded library.

#include "common/records/check_records.h"

#include "libs/pointstore/pointstore.h"

#include <functional>
#include <string>
#include <vector>

namespace olza::coordcheck {

using records::CheckPointRecord;
using records::CheckSetupRecord;

struct CheckWorkHeader {
    int number = 0; // 0 while the work record does not exist
    std::u16string name;
    int programNo = records::kCheckProgramSurface;
    std::u16string title;
    int value = 1;
};

class CheckWork {
public:
    static CheckWork& Get();

    // Resets to a new run, then reads work record `workNo` (0: none yet). Read failures leave
    // the defaults.
    void Load(int programNo, const std::u16string& title, int workNo);

    // 0, or 1 after the write-error box (no free number, or the part table refused).
    int SaveHeader(const CheckWorkHeader& header);
    // Each 0, or 1 after the write-error box; the in-memory state takes the change either way.
    int WriteSetup(const CheckSetupRecord& setup);
    int WritePoint(int i);
    // The record at i taken and written: 0, or 1 after the write-error box, the in-memory record
    // then left as the work record still has it.
    int SavePoint(int i, const CheckPointRecord& record);
    // Stores the in-memory list as the work record's list: the new list is built beside the old
    // one and replaces it once complete, so a killed process leaves one whole list. On a refused
    // write the stored list stays and the in-memory list is read back from it.
    int RewriteList();

    const CheckWorkHeader& header() const { return m_header; }
    const CheckSetupRecord& setup() const { return m_setup; }
    int count() const { return static_cast<int>(m_points.size()); }
    const CheckPointRecord& point(int i) const { return m_points[size_t(i)]; }
    // i -1 appends.
    void PutPoint(int i, const CheckPointRecord& record);
    void ClearPoints();

    // The write-error box; tests count instead.
    std::function<void()> onWriteError;

private:
    bool FindRoot();
    bool ReadList();
    int WriteError() const;

    CheckWorkHeader m_header;
    CheckSetupRecord m_setup;
    std::vector<CheckPointRecord> m_points;
    std::vector<int> m_blocks; // the list node's data index of each point
    JDbNodeLoc m_root{}, m_list{};
    bool m_hasList = false;
};

// Stamps the local date and time of the first completed set-up, or the time of the first
// completed run, unless already stamped; true when it stamped.
bool StampSetup(CheckSetupRecord* setup);
bool StampRunEnd(CheckSetupRecord* setup);

// Clears the measurement (bytes 8 to 59) and sets state 0; the target height and the reserved
// bytes after the target constant stay.
void ResetMeasurement(CheckPointRecord* record);

} // namespace olza::coordcheck
