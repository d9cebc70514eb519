#pragma once
// The automatic observation of a list of sighted points: for each point, on face left and (with
// two faces) face right, the instrument is turned to the stored direction, the prism locked (or
// the surveyor sights it), one or two distances measured and the check-point record stored. The
// chain runs as steps the screen posts itself (select 0, turn 1, measure 2, store 3, fail 4,
// advance 5) and instrument events; the screen shows what the view is told.

#include "common/records/fix_records.h"

#include <cstdint>
#include <vector>

namespace olza::fixobs {

struct FixSightEntry {
    uint8_t state = records::kFixStatusNone; // 0 未, 1 正, 2 済, 3 ×
    int32_t pointNo = 0;
    double targetHeight = 0;
    double horizontal = 0; // ddd.mmss at the provisional sighting
    double vertical = 0;   // zenith angle, ddd.mmss
    int32_t recordIndex = -1;
    bool semi = false; // observed semi-automatically ("半"), else fully automatically ("全")
};

class FixChainView {
public:
    virtual ~FixChainView() = default;
    virtual void PostStep(int step) = 0;
    virtual void RowChanged(int entry) = 0;
    virtual void ProgressChanged() = 0;
    // The point now handled and how ("全自動観測中" or "半自動観測中").
    virtual void Handling(int entry, const char16_t* label) = 0;
    virtual void Finished() = 0;
};

class FixSightChain {
public:
    explicit FixSightChain(FixChainView& view) : m_view(view) {}

    std::vector<FixSightEntry> entries;
    // The run over the stored check points (one entry per record, in index order): each turn
    // reads its record, turns to the reference coordinates, measures with the record's reflector
    // constant and stores the comparison with the reference coordinates.
    bool checkRun = false;
    bool running = false;
    int planned = 0;
    int progress = 0;

    // 開始: false when there is nothing to observe.
    bool Start();
    // 停止 and 再開.
    void Pause();
    void Resume();
    void Step(int step);
    // An instrument event while the run is on.
    void Event(int code);
    // On closing: a setting 90 switched off for a retry is put back.
    void Close();
    // The instrument's own prism constant put back once the check run has set a record's.
    void RestorePrism();
    // Whether the point handled now is sighted by the surveyor, whose record key measures.
    bool SemiNow() const { return !m_full; }
    void RecordKey();
    int CompleteCount() const;

private:
    void Select();
    void Turn();
    void Measure();
    void UseRecordConstant();
    void Store();
    void Fail();
    void Advance();
    void TurnToReference();
    bool PassEnd() const;
    FixSightEntry& Current() { return entries[static_cast<size_t>(m_current)]; }
    records::FixFaceBlock& Block() { return m_record.face[m_face]; }

    FixChainView& m_view;
    int m_current = 0;
    int m_face = 0;
    int m_start = 0;
    bool m_full = true;
    int m_distanceState = 1;
    bool m_turning = false;
    int m_cycles = 1;
    int m_cycleKind = 0;
    int m_recordIndex = -1;
    records::FixPointRecord m_record;
    int m_saved90 = -1;
    bool m_prismSaved = false;
    double m_prism = 0; // the instrument's own prism constant, put back when the run halts
};

} // namespace olza::fixobs
