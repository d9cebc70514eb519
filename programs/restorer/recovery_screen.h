#pragma once
// The frame of every recovery screen: a timer (60 ms unless the screen asks otherwise) runs one step per tick
// behind a busy flag (a tick that arrives while a step's box is open does nothing), "中止" ends the screen at
// once with 2 between two steps; a step's end gives 1 when it finished, 2 when it stopped. What a
// recovery writes into the store reaches the disk once, when the screen ends; the work records'
// files stay open meanwhile.

#include "programs/restorer/rebuild_run.h"
#include "programs/restorer/safety_recovery.h"

#include "libs/formkit/tdialog.h"
#include "libs/pointstore/store_file.h"
#include "libs/pointstore/work_record_hold.h"

namespace olza::restorer {

class RecoveryScreen : public TDialog {
public:
    RecoveryScreen(UINT templateId, CWnd* parent);
    void OnOK() override {}
    void OnCancel() override;
    // One tick's work, also called by the benchmark: false once the screen has ended.
    bool Step();
    // The work records the run listed, and those it found listed already and left.
    int Made() const { return m_run.made(); }
    int Already() const { return m_run.already(); }
    // The points whose stored coordinates the surveyor kept at the list's overwrite question.
    virtual int PointsKept() const { return 0; }

protected:
    virtual RecoveryState RunStep() = 0;
    // After the timer is gone, while the screen is destroyed.
    virtual void Closing() {}
    void StartTimer(UINT periodMs = 60);
    void End(int result);
    void OnTimer(UINT_PTR id);
    void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    bool m_busy = false;
    bool m_ended = false;
    pointstore::BulkWrites m_bulk;
    pointstore::WorkRecordHold m_hold;
    RebuildRun m_run;
};

// The question a run asks at the first work record it rebuilt that the store holds already.
std::u16string CopyQuestion(int part, const std::u16string& name);

} // namespace olza::restorer
