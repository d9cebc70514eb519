#pragma once
// The automatic measurement (133): the run through the check-point list, one step per message
// the screen posts itself, advanced by the instrument's events; turning to one point, resets.

#include "programs/coordcheck/result_list.h"
#include "programs/coordcheck/screen_base.h"

#include "platform/user/messages.h"

namespace olza::coordcheck {

inline constexpr UINT WM_CHECKSTEP = WM_USER + 200;

class AutoScreen : public ModelessScreen {
public:
    enum RunState { kIdle = 0, kRunning = 1, kPaused = 2 };
    enum Step { kNext = 0, kAim = 1, kMeasure = 2, kRecord = 3, kFailed = 4, kAdvance = 5 };

    AutoScreen();
    BOOL OnInitDialog() override;
    RunState runState() const { return m_run; }
    int current() const { return m_current; }
    CListCtrl& List() { return m_list; }

protected:
    void DoDataExchange(CDataExchange* dx) override;
    LRESULT OnInstrumentEvent(WPARAM code, LPARAM datum);
    LRESULT OnStep(WPARAM step, LPARAM);
    void OnButton(UINT id);
    void OnDoubleTap(NMHDR* notify, LRESULT* result);
    void OnDestroy();
    void OnCellText(NMHDR* notify, LRESULT* result);
    DECLARE_MESSAGE_MAP()

private:
    // Where the current point is between its aim and its record; events of another phase are
    // stale and dropped.
    enum Phase { kNone, kTurning, kLocking, kMeasuring };

    void Post(Step step);
    void Aim(bool counted);
    void Record();
    void MarkFailed();
    // The current point's record stored and the run moved on, or stopped when it was refused.
    void Keep(const CheckPointRecord& r);
    void EndRun();
    void Start();
    void Abort();
    void ResetAll();
    // False when the work record refused the reset (said by its box; the point stays as it was).
    bool ResetPoint(int i);
    void TurnToSelected();
    void SetTexts();
    bool Prism() const { return m_reflector == 0; }

    CListCtrl m_list;
    ResultList m_rows;
    RunState m_run = kIdle;
    Phase m_phase = kNone;
    int m_current = 0;
    DWORD m_startTick = 0;
    int m_done = 0;
    int m_toMeasure = 0;
    int m_turned = 0;
    int m_reflector = 1;
    int m_constantItem = 21;
};

} // namespace olza::coordcheck
