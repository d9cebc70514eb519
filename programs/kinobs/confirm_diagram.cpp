/*
 * Drives the confirmation diagram through the KakWin calls: moving marker, trail, observed points,
 * survey line and guidance target. Positions come in through UpdatePosition and points through
 * AddPoint or AddBaselinePoint, while picks and cancellations go back to the owner through Notify.
 * OnCancel hides the window instead of destroying it, so the figure stays. Points are entered with
 * the kind selected at that moment, so methods that select another kind go back to the observed
 * one afterwards.
 */
#include "programs/kinobs/confirm_diagram.h"

#include "programs/kinobs/kinobs_resource.h"
#include "programs/kinobs/settings.h"

#include "programs/gnss-common/point_helpers.h"

#include "outside/beeper/beeper.h"
#include "outside/mathkit/mathkit.h"
#include "outside/resultwin/resultwin.h"
#include "platform/core/format.h"
#include "platform/mfc/message_map_macros.h"
#include "platform/user/position.h"
#include "platform/user/queue.h"
#include "platform/user/window.h"

#include <cmath>

namespace olza::kinobs {

namespace {

constexpr int kObservedKind = 2;
constexpr int kBaseKind = 10;
constexpr int kTargetKind = 5;
constexpr int kDefaultLine = 101;
constexpr int kSurveyLineFigure = 1;
constexpr int kTrailLength = 10;
constexpr const char16_t* kIdle = u"確認図";

} // namespace

// Returns the number of the point to draw a line from, or 0 for no line. An attribute of 1 or more
// starts afresh, one below 1 continues an open line, and 9999 leaves the state as it is. Points 5
// (line attribute), 6 (0), 7 (9999) and 8 (0) return 0, 5, 0 and 6.
int32_t AttributeLine::Add(int32_t number, int32_t attribute, bool lineAttribute) {
    if (attribute < 1) {
        if (!m_open)
            return 0;
        const int32_t from = m_last;
        m_last = number;
        return from;
    }
    if (attribute != 9999) {
        m_open = lineAttribute;
        m_last = number;
    }
    return 0;
}

BEGIN_MESSAGE_MAP(ConfirmDiagram, TDialog)
ON_COMMAND(kPickCommand, OnPick)
ON_WM_DESTROY()
END_MESSAGE_MAP()

ConfirmDiagram::ConfirmDiagram() : TDialog(IDD_CONFIRM_DIAGRAM) {}

bool ConfirmDiagram::CreateFor(CWnd* owner) {
    m_owner = owner;
    return Create(IDD_CONFIRM_DIAGRAM, owner) != FALSE;
}

BOOL ConfirmDiagram::OnInitDialog() {
    TDialog::OnInitDialog();
    m_title.SubclassDlgItem(IDC_DIAG_TITLE, this);
    m_title.SetState(2);
    SetStatus(kIdle);
    KakWin_Crt();
    KakWin_Lnk(GetSafeHwnd(), IDC_DIAG_AREA, kPickCommand, 0);
    // COLORREF keeps red in the low byte, so 0x0000FF is a red marker; ShowTarget changes it to
    // blue with 0xFF0000.
    StartMarker(0x0000FF);
    KakWin_PntHanTtl(kBaseKind, u"基準点");
    KakWin_PntHanTtl(kObservedKind, u"観測点");
    KakWin_SelPntHan(kObservedKind);
    // The green line is selected and serves the lines entered between points; the blue one is kept
    // for DrawSurveyLine.
    KakWin_AddLinHan(kDefaultLine, 0, 0, 0, 1, 0x00FF00, &m_greenLine);
    KakWin_SelLinHan(m_greenLine);
    KakWin_AddLinHan(kDefaultLine, 0, 0, 0, 1, 0xFF0000, &m_blueLine);
    m_attributeLine.Close();
    KakWin_Drw(0);
    KakWin_DrwFlg(1);
    return TRUE;
}

void ConfirmDiagram::OnDestroy() {
    KakWin_Del();
    TDialog::OnDestroy();
}

std::u16string ConfirmDiagram::Status() const {
    CString text;
    m_title.GetWindowText(text);
    return std::u16string(text.GetString());
}

void ConfirmDiagram::SetStatus(const std::u16string& text) {
    m_title.SetWindowText(text.c_str());
}

// A marker of the observed-point shape in its own colour, as the moving point.
void ConfirmDiagram::StartMarker(COLORREF colour) {
    int16_t kind = 0;
    if (KakWin_AddPntHan(kObservedKind, 1, colour, 8, 0, 1, &kind) == 0)
        KakWin_MvPntStt(kind);
}

// Posted, not sent, so the owner acts after the calling handler has finished; without an owner
// window the message is dropped.
void ConfirmDiagram::Notify(int code, LPARAM value) {
    if (m_owner && m_owner->GetSafeHwnd())
        ::PostMessage(m_owner->GetSafeHwnd(), kWmDiagNotify, static_cast<WPARAM>(code), value);
}

void ConfirmDiagram::SetLineText(int on) {
    m_lineText = on != 0;
    if (!m_lineText)
        SetStatus(kIdle);
}

void ConfirmDiagram::SetGuidance(int on) {
    m_guidance = on != 0;
    m_phase = true;
    if (!m_guidance) {
        SetStatus(kIdle);
        StartMarker(0x0000FF);
    }
}

// When the trail already holds ten positions, the next one restarts it with one kept position and
// then itself, leaving m_trail at 2. A position outside the visible area moves the view to it.
void ConfirmDiagram::MoveMarker(double x, double y) {
    KakWin_MvPntMov(x, y);
    if (m_firstPosition) {
        m_firstPosition = false;
        KakWin_Pan(x, y);
        m_trail = 0;
        KakWin_VoStt();
    } else if (m_trail >= kTrailLength) {
        // A new trail from the newest position: it never holds more than ten.
        double a = x, b = y;
        KakWin_VoIdx(0, &a, &b);
        KakWin_VoEnd();
        KakWin_VoStt();
        KakWin_VoAdd(a, b);
        m_trail = 1;
    }
    KakWin_VoAdd(x, y);
    ++m_trail;
    int visible = 1;
    if (KakWin_ChkCrd(x, y, &visible) == 0 && !visible)
        KakWin_Pan(x, y);
}

void ConfirmDiagram::UpdatePosition(double x, double y, double value1, double value2, double remaining,
                                    const std::u16string& word) {
    // Line text wins over guidance, and value1 and value2 change meaning with the mode. Guidance
    // swaps between the distance and the DX/DY form on each call through m_phase.
    if (m_lineText) {
        SetStatus(format(u"測線から%.3fm/始点から%.3fm", value1, value2));
    } else if (m_guidance) {
        const long target = std::labs(static_cast<long>(m_target));
        SetStatus(m_phase ? format(u"誘導点(%ld)まで", target) + word + format(u"へ%.3fm", remaining)
                          : format(u"誘導点(%ld)までDX=%.3f/DY=%.3f", target, value1, value2));
        m_phase = !m_phase;
    }
    MoveMarker(x, y);
}

// An observed point: the trail starts again from it.
void ConfirmDiagram::EnterObserved(int32_t number, const std::u16string& name, double x, double y) {
    KakWin_VoEnd();
    KakWin_EntPnt(number, number, name.c_str(), x, y);
    KakWin_VoStt();
    KakWin_VoAdd(x, y);
    m_trail = 1;
}

void ConfirmDiagram::AddPoint(int32_t number, const std::u16string& name, double x, double y,
                              int32_t attribute) {
    EnterObserved(number, name, x, y);
    const bool lineAttribute =
        attribute >= 1 && attribute != 9999 && gnsscommon::IsFigureKind13(attribute) != 0;
    if (const int32_t from = m_attributeLine.Add(number, attribute, lineAttribute); from != 0)
        KakWin_EntLin(from, number);
}

// A line needs a start followed by an end: start 3 and end 8 join 3 to 8, and a further end 9
// stays unconnected because the pending start has been cleared.
void ConfirmDiagram::AddBaselinePoint(int32_t number, const std::u16string& name, double x, double y,
                                      bool start) {
    EnterObserved(number, name, x, y);
    if (start) {
        m_pendingStart = number;
    } else if (m_pendingStart != 0) {
        KakWin_EntLin(m_pendingStart, number);
        m_pendingStart = 0;
    }
}

void ConfirmDiagram::SetBasePoint(int32_t number, const std::u16string& name, double x, double y) {
    m_baseNumber = number;
    m_baseName = name;
    m_baseX = x;
    m_baseY = y;
    KakWin_SelPntHan(kBaseKind);
    KakWin_EntPnt(number, number, name.c_str(), x, y);
    KakWin_SelPntHan(kObservedKind);
}

void ConfirmDiagram::RemovePoint(int32_t number) {
    KakWin_DelEntPnt(number, number, 0, 0);
    KakWin_Drw(1);
    m_attributeLine.Close();
}

void ConfirmDiagram::DrawSurveyLine() {
    const SurveyLine& line = Settings().line;
    int angle = 0;
    // The old figure goes first, so a line switched off disappears, and the angle left at 0 turns
    // the view back.
    KakWin_DelFig(kSurveyLineFigure);
    if (line.on) {
        std::u16string name;
        double sx = 0, sy = 0, ex = 0, ey = 0;
        gnsscommon::GetPointXY(line.start, &name, &sx, &sy);
        gnsscommon::GetPointXY(line.end, &name, &ex, &ey);
        KakWin_FigStt(kSurveyLineFigure, m_blueLine);
        KakWin_FigMdlLin(sx, sy, ex, ey);
        // Widths to the right are positive offsets and those to the left negative: right 2.0 and
        // left 1.5 give 2.0 and -1.5. A width of 0 draws no side line.
        for (double side : {line.right, -line.left}) {
            if (!(std::fabs(side) > 0))
                continue;
            double ax = 0, ay = 0, bx = 0, by = 0;
            int32_t ok = 0;
            Calc_linmov(sx, sy, ex, ey, 0.0, 0, side, &ax, &ay, &bx, &by, &ok);
            if (ok != 0)
                KakWin_FigMdlLin(ax, ay, bx, by);
        }
        KakWin_FigEnd();
        if (line.upward) {
            double distance = 0, direction = 0;
            Calc_larecsub(sx, sy, ex, ey, &distance, &direction);
            // The figure turns the direction it is given to the top: the line's own bearing.
            double a = direction;
            Calc_angmar(-3600, 1, &a);
            Calc_raddms(&a);
            angle = static_cast<int>(a);
        }
    }
    KakWin_SetAng(angle);
    KakWin_Drw(0);
}

void ConfirmDiagram::StartPick(int kind) {
    const char16_t* const texts[] = {u"測線の始点を指示してください。", u"測線の終点を指示してください。",
                                     u"誘導点を指示してください。"};
    m_pickKind = kind < kPickStart || kind > kPickTarget ? kPickStart : kind;
    SetStatus(texts[m_pickKind]);
    m_picking = true;
    Show(1);
}

// Picks outside pick mode are ignored. The code sent is 2 plus the kind, which keeps it apart from
// the cancel codes 0 and 1.
void ConfirmDiagram::OnPick() {
    if (!m_picking)
        return;
    const LPARAM number = static_cast<LPARAM>(GetCurrentMessage()->lParam);
    SoundBeep(1, 0);
    Show(0);
    SetStatus(kIdle);
    m_picking = false;
    Notify(2 + m_pickKind, number);
}

// Code 1 reports a cancelled guidance pick or guidance view, code 0 a cancelled survey line pick.
// Each flag is cleared before its message, so one cancel is not reported twice.
void ConfirmDiagram::OnCancel() {
    Show(0);
    if (m_picking) {
        SetStatus(kIdle);
        m_picking = false;
        Notify(m_pickKind == kPickTarget ? 1 : 0, 0);
    } else if (m_fromGuidance) {
        m_fromGuidance = false;
        Notify(1, 0);
    }
}

void ConfirmDiagram::ShowTarget(int32_t target) {
    m_guidance = true;
    m_phase = true;
    double x = 0, y = 0;
    // The sign of m_target records how the point got here: positive if it was already in the
    // diagram and only changed its kind, negative if it was entered for the guidance. A target
    // 1005 that was not drawn becomes -1005, and EndTarget removes it again.
    if (KakWin_GetPntCrd(target, &x, &y) == 0) {
        KakWin_ChgPntHid(target, kTargetKind);
        m_target = target;
    } else {
        std::u16string name;
        if (gnsscommon::GetPointXY(target, &name, &x, &y) != 0)
            return;
        KakWin_SelPntHan(kTargetKind);
        KakWin_EntPnt(target, target, name.c_str(), x, y);
        KakWin_SelPntHan(kObservedKind);
        m_target = -target;
    }
    StartMarker(0xFF0000);
    KakWin_MvPntRub(x, y);
    m_firstPosition = true;
}

void ConfirmDiagram::EndTarget() {
    m_guidance = false;
    if (m_target < 0) {
        KakWin_DelEntPnt(-m_target, -m_target, 0, 0);
        KakWin_Drw(1);
    } else if (m_target != 0 && m_target == m_baseNumber) {
        // The base point is entered afresh with its stored name and position, because the last
        // branch would turn it into an observed point.
        SetBasePoint(m_baseNumber, m_baseName, m_baseX, m_baseY);
    } else if (m_target != 0) {
        KakWin_ChgPntHid(m_target, kObservedKind);
    }
    m_target = 0;
    KakWin_MvPntEnd();
    KakWin_VoEnd();
}

void ConfirmDiagram::Show(int show) {
    // Over the screen's own controls, whose siblings it is.
    if (show)
        ::SetWindowPos(GetSafeHwnd(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    ShowWindow(show ? SW_SHOW : SW_HIDE);
    KakWin_Dsp(show != 0 ? 1 : 0);
}

} // namespace olza::kinobs
