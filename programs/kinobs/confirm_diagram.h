#pragma once
// The confirmation diagram (139): a hidden child of the observation screen drawing, through the
// figure library, the base point and the points observed on the screen, the rover's marker with
// a short trail, the survey line with its side lines, the guidance target, and letting the
// surveyor pick a point for the survey-line and guidance screens. It tells its owner by posted
// WM_DIAGNOTIFY messages.

#include "programs/gnss-common/indicator_button.h"

#include "libs/formkit/tdialog.h"

#include <cstdint>
#include <string>

namespace olza::kinobs {

inline constexpr unsigned kWmDiagNotify = 2028;
inline constexpr int kPickCommand = 1012;

// What a pick is for.
enum PickKind : int { kPickStart = 0, kPickEnd = 1, kPickTarget = 2 };

// The attribute line of point mode: a point with a line attribute opens a line, the points after
// it without an attribute continue it, any other attribute closes it and 9999 leaves it as it is.
class AttributeLine {
public:
    // The point the new point is joined to, or 0.
    int32_t Add(int32_t number, int32_t attribute, bool lineAttribute);
    void Close() { m_open = false; }

private:
    bool m_open = false;
    int32_t m_last = 0;
};

class ConfirmDiagram : public TDialog {
public:
    ConfirmDiagram();
    // Dialog 139 as a hidden child of owner.
    bool CreateFor(CWnd* owner);
    BOOL OnInitDialog() override;
    void OnOK() override {}
    void OnCancel() override;

    void SetLineText(int on);
    void SetGuidance(int on);
    void MoveMarker(double x, double y);
    void UpdatePosition(double x, double y, double value1, double value2, double remaining,
                        const std::u16string& word);
    void AddPoint(int32_t number, const std::u16string& name, double x, double y, int32_t attribute);
    void AddBaselinePoint(int32_t number, const std::u16string& name, double x, double y, bool start);
    void SetBasePoint(int32_t number, const std::u16string& name, double x, double y);
    void RemovePoint(int32_t number);
    void DrawSurveyLine();
    void StartPick(int kind);
    void SetOpenedFromGuidance(int flag) { m_fromGuidance = flag != 0; }
    void ShowTarget(int32_t target);
    void EndTarget();
    void Show(int show);

    // Read by tests.
    std::u16string Status() const;
    int TrailCount() const { return m_trail; }
    bool Picking() const { return m_picking; }

protected:
    void OnPick();
    void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    void SetStatus(const std::u16string& text);
    void StartMarker(COLORREF colour);
    void EnterObserved(int32_t number, const std::u16string& name, double x, double y);
    void Notify(int code, LPARAM value);

    CWnd* m_owner = nullptr;
    gnsscommon::IndicatorButton m_title;
    bool m_lineText = false, m_guidance = false;
    int32_t m_target = 0; // negative: entered into the figure only for guidance
    bool m_phase = true;  // the guidance status starts with the direction
    int16_t m_greenLine = 0, m_blueLine = 0;
    bool m_firstPosition = true;
    int m_trail = 0;
    AttributeLine m_attributeLine;
    int32_t m_pendingStart = 0;
    int32_t m_baseNumber = 0;
    std::u16string m_baseName;
    double m_baseX = 0, m_baseY = 0;
    bool m_picking = false;
    int m_pickKind = kPickStart;
    bool m_fromGuidance = false;
};

} // namespace olza::kinobs
