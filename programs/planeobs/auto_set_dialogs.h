#pragma once
// The automatic set observation's screens: the start (148), which offers semi- and fully
// automatic runs with the counts of what is left, and the run window (151), a child of the
// observation screen that picks each next target, turns the instrument to it and shows the
// progress.

#include "programs/planeobs/auto_sets.h"
#include "programs/planeobs/work_record.h"

#include "libs/formkit/tdialog.h"
#include "platform/mfc/progress_ctrl.h"

#include <vector>

namespace olza::planeobs {

// Private to the program: posted to the observation screen, wParam 0 start, 1 next, 2 set
// finished, 3 run finished, 4 abort with the reason in lParam (0 user, 1 prism, 2 distance).
inline constexpr UINT WM_AUTOSTEP = 6025;

class AutoSetStartDialog : public TDialog {
public:
    AutoSetStartDialog(bool* semiAutomatic, bool* lockOff, const AutoCounts& counts,
                       std::vector<CheckEntry> entries);
    BOOL OnInitDialog() override;
    void OnOK() override;

protected:
    void OnMode();
    DECLARE_MESSAGE_MAP()

private:
    bool* m_semi;
    bool* m_lockOff;
    AutoCounts m_counts;
    std::vector<CheckEntry> m_entries;
};

// The target the run has turned to, under which the observation screen files what it records.
struct AutoCurrent {
    int kind = kKindTarget;
    int faceStep = 0, type = 0, pointNo = 0;
    int distanceFlag = 0;
    int prismConstant = 0;
};

class AutoSetRunDialog : public TDialog {
public:
    explicit AutoSetRunDialog(WorkRecord& work);
    BOOL OnInitDialog() override;
    void OnOK() override {}
    void OnCancel() override {}

    void Prepare();
    // 0: the instrument was given a command, wait for its events; 2: the set has no more
    // targets and further sets follow; 3: the run is complete.
    int Step();
    const AutoCurrent& CurrentTarget() const { return m_current; }

protected:
    void OnAbort();
    DECLARE_MESSAGE_MAP()

private:
    WorkRecord& m_work;
    CProgressCtrl m_progress;
    int m_total = 0, m_count = 0;
    AutoCurrent m_current;
};

} // namespace olza::planeobs
