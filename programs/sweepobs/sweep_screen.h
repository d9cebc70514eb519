#pragma once
// The automatic measurement screen (133): the grid as a figure, the points numbered, then
// turned to, focused, measured reflectorless and stored one after the other; stopped, resumed
// through the restart dialog, points excluded or turned to from a pick, single shots by REC.

#include "programs/sweepobs/face_grid.h"
#include "programs/sweepobs/screen_base.h"
#include "programs/sweepobs/sweep_figure.h"

#include "libs/formkit/point_fields.h"

#include <vector>

namespace olza::sweepobs {

// Posted to itself once the sequence has measured its last point.
inline constexpr UINT WM_FACE_SWEEPDONE = 6025;

class SweepScreen : public ModelessScreen {
public:
    SweepScreen();
    BOOL OnInitDialog() override;

    // Numbers the points not excluded from the start fields: 0, -2 when the coordinate list
    // refused a point, -1 when the work record refused a point's record (said by its box).
    int AssignPointNumbers();
    void TurnToPoint(int k);
    // False when the work record refused the point's record: nothing of the shot is kept.
    bool RecordPoint(bool measured);

    // What tests look at.
    const std::vector<int>& sequence() const { return m_list; }
    int position() const { return m_position; }
    int lastTurned() const { return m_lastTurned; }
    bool running() const { return m_running; }

protected:
    LRESULT OnSweepEvent(WPARAM code, LPARAM datum);
    LRESULT OnSweepDone(WPARAM, LPARAM);
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnSweepCommand(UINT id);
    void OnPointMenu();
    void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    void OnFigurePick(int entry);
    void OnStart();
    void OnRestart();
    void StartSequence();
    void NextPoint();
    void ShowProgress();
    void ShowProgressControls(bool on);
    // The sequence stopped as "停止" stops it, its position kept for "停止前からの継続".
    void StopAndKeep();
    // A grid point entered (again) in the figure with its status's symbol, number and name.
    void EnterPoint(int k, const FacePointRecord& r);
    // A measured point entered in the 3-D view at its listed coordinates, when they are complete.
    void EnterIn3D(int k, const FacePointRecord& r);
    void Show3D(bool on);
    // Registers number and name in the coordinate list: false when the list refused.
    static bool Register(int number, const std::u16string& name);
    void ExcludeOrInclude(int k);
    bool Excluded(int k) const;
    const char16_t* MethodTitle() const;

    FaceDefRecord m_def;
    FaceGridRecord m_grid;
    std::vector<FaceObs> m_targets;
    FacePointRecord m_current; // pointNo 0: none
    int m_currentIndex = -1;
    int m_lastTurned = -1;
    bool m_running = false, m_turned = false, m_single = false;
    int m_selected = -1;
    std::vector<int> m_list;
    int m_position = 0;
    uint32_t m_startTick = 0;
    int m_count = 0;
    SweepSymbols m_symbols;
    TEditPno m_startNo;
    TEditPnm m_startName;
};

} // namespace olza::sweepobs
