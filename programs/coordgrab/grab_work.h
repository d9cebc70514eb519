#pragma once
// The program's data layer: the work record of program 113 (a header block in the root node and
// one observation block per sighting in its child node), the slot table of up to 900 stored
// observations, point numbering, and the safety copies. One instance per loaded library.

#include "common/records/grab_records.h"
#include "common/records/vertical_zero.h"

#include "libs/pointstore/pointstore.h"

#include <array>
#include <functional>
#include <string>

namespace olza::coordgrab {

using records::GrabHeader;
using records::GrabObservation;

struct GrabSlot {
    int state = 2; // 1 stored, 2 free
    int pointNo = 0;
    int recordMode = 0;
    int blockIndex = -1;
};

// Station and backsight as the reduction uses them, with how complete they were in the list.
struct StationBacksight {
    int stationStatus = 0;   // 0 XY and Z, 1 no XY (or not listed), 2 XY without Z
    int backsightStatus = 0; // 0 XY, 1 none
};

class GrabWork {
public:
    static GrabWork& Get();

    // Resets the state from the settings and loads work record `workNo` (0: none yet).
    void Load(int programNo, const std::u16string& title, int workNo);

    int ReadHeader(GrabHeader* header, std::u16string* name);
    // 0, or 1 after the write error was reported (the caller ends the program).
    int SaveHeader(GrabHeader header, const std::u16string& name);
    void StampEnd();

    int ReadObservation(int slot, GrabObservation* obs, std::u16string* name);
    // The new count; kWriteRefused after a refused write (reported; nothing else changed, the
    // slot stays free); -1 when slot is past the table or the table has just been filled.
    static constexpr int kWriteRefused = -2;
    int WriteObservation(int slot, GrabObservation obs, const std::u16string& name);
    // False when there is no stored observation at slot or the store refused to unlink it
    // (reported; the observation stays).
    bool DeleteObservation(int slot);

    StationBacksight ResolveStationBacksight();
    // 0 when the point has XY in the list, else 1 with X, Y, Z 0 (the name filled when listed).
    int StationPoint(int* no, std::u16string* name, double* x, double* y, double* z) const;
    int BacksightPoint(int* no, std::u16string* name, double* x, double* y, double* z) const;

    const std::u16string& title() const { return m_title; }
    int programNo() const { return m_programNo; }
    int count() const { return m_count; }
    int stationNo() const { return m_stationNo; }
    int backsightNo() const { return m_backsightNo; }
    int measure3D() const { return m_measure3D; }
    int workNo() const { return m_workNo; }
    const std::u16string& workName() const { return m_workName; }
    GrabSlot slot(int i) const {
        return i >= 0 && i < records::kGrabMaxObservations ? m_slots[size_t(i)] : GrabSlot{};
    }

    // What the reduction reads and rounds in place.
    double instrumentHeight = 0;
    double stationX = 0, stationY = 0, stationZ = 0, backsightX = 0, backsightY = 0;

    // The write-error box; tests count instead.
    std::function<void()> onWriteError;

private:
    bool FindRoot();
    bool ReadRootBlock(GrabHeader* h);
    void Safety(const void* block) const;
    void WriteError() const;
    void AdvanceNumber(int number, const std::u16string& name) const;
    void NoteVerticalZero(bool first);

    int m_programNo = records::kGrabProgram;
    std::u16string m_title;
    int m_workNo = 0;
    std::u16string m_workName;
    int m_stationNo = 0, m_backsightNo = 0;
    int m_measure3D = 1;
    int m_recordMode = 0;
    double m_targetHeight = 0;
    JDbNodeLoc m_root{}, m_obsNode{};
    std::array<GrabSlot, records::kGrabMaxObservations> m_slots{};
    int m_count = 0;
};

// The point's list name (empty when not listed), and whether it has XY / Z.
std::u16string ListName(int number);

// The program's settings of the common settings and its own.
void WriteSetting(int program, const char16_t* key, const std::u16string& text);

} // namespace olza::coordgrab
