/*
 * Shows the results of a calculation as text lines and as a figure, and registers them when OK is
 * pressed. The layout made in the constructor decides which lines exist, which record slot each
 * stands for and which marker it carries; OnInitDialog and ShowLines fill the controls from it,
 * and OnPaint draws the coloured marks. OnOK goes the other way, from the edits into the record's
 * slots and from there through RegisterResults into the coordinate list. The record is held by
 * reference, so changes to its slots reach the caller's object directly.
 */
#include "programs/crosscalc/result_dialog.h"

#include "programs/crosscalc/crosscalc_resource.h"
#include "programs/crosscalc/marker_styles.h"
#include "programs/crosscalc/result_figure.h"

#include "libs/pointstore/pointstore.h"
#include "libs/pointstore/unstored_box.h"
#include "libs/prefstore/prefstore.h"
#include "outside/resultwin/resultwin.h"
#include "platform/core/constants.h"
#include "platform/core/format.h"
#include "platform/gdi/gdi.h"
#include "platform/mfc/message_map_macros.h"
#include "platform/mfc/window_dc.h"
#include "platform/user/controls/listbox.h"
#include "platform/user/styles.h"

#include <string>

namespace olza::crosscalc {

namespace {

// These five tables are indexed by display line, 0 or 1, the same index that m_no, m_name,
// m_marked and the layout's lines use.
constexpr UINT kNumberIds[2] = {IDC_RESULT_NO1, IDC_RESULT_NO2};
constexpr UINT kNameIds[2] = {IDC_RESULT_NAME1, IDC_RESULT_NAME2};
constexpr UINT kLabelIds[2] = {IDC_RESULT_LABEL1, IDC_RESULT_LABEL2};
constexpr UINT kMarkIds[2] = {IDC_RESULT_MARK1, IDC_RESULT_MARK2};
constexpr UINT kXyIds[2] = {IDC_RESULT_XY1, IDC_RESULT_XY2};

} // namespace

// The number and the name of a line share one handler, so the pair is processed whichever of its
// two edits loses the focus.
BEGIN_MESSAGE_MAP(CalcResultDialog, TDialog)
ON_WM_PAINT()
ON_WM_DESTROY()
ON_EN_KILLFOCUS(IDC_RESULT_NO1, OnPair1Left)
ON_EN_KILLFOCUS(IDC_RESULT_NAME1, OnPair1Left)
ON_EN_KILLFOCUS(IDC_RESULT_NO2, OnPair2Left)
ON_EN_KILLFOCUS(IDC_RESULT_NAME2, OnPair2Left)
END_MESSAGE_MAP()

CalcResultDialog::CalcResultDialog(CWnd* parent, CalcRecord& record, const Outcome& outcome,
                                   const DisplaySettings& settings)
    : TDialog(IDD_RESULT, parent), m_record(record), m_outcome(outcome), m_settings(settings),
      m_layout(LayoutOf(record, outcome)) {}

// Defined here because the header only declares MarkerStyles, and the unique_ptr needs the
// complete type to delete it.
CalcResultDialog::~CalcResultDialog() = default;

BOOL CalcResultDialog::OnInitDialog() {
    TDialog::OnInitDialog();
    SetWindowLong(m_hWnd, GWL_EXSTYLE, GetWindowLong(m_hWnd, GWL_EXSTYLE) | WS_EX_CAPTIONOKBTN);
    // Kept in client coordinates, since OnPaint draws the border itself from this rectangle.
    GetDlgItem(IDC_RESULT_FRAME)->GetWindowRect(&m_frame);
    ScreenToClient(&m_frame);
    for (int p = 0; p < 2; ++p)
        LinkEdits(m_no[p], kNumberIds[p], m_name[p], kNameIds[p]);
    KakWin_Crt();
    KakWin_Lnk(GetSafeHwnd(), IDC_RESULT_FIGURE, 0, 0);
    KakWin_SclBarDsp(0);
    // Has to exist before ShowLines, which asks it for the colour of each marked line.
    m_styles = std::make_unique<MarkerStyles>();
    KakWin_PntHanTtl(kInputKind, u"計算基準点");
    // A title is null when the layout has no use for that marker kind, which then gets no legend
    // entry.
    if (m_layout.greenTitle)
        KakWin_PntHanTtl(kGreenKind, m_layout.greenTitle);
    if (m_layout.redTitle)
        KakWin_PntHanTtl(kRedKind, m_layout.redTitle);
    KakWin_Dsp(1);
    ShowLines();
    DrawResultFigure(m_record, m_outcome);
    ShowWindow(SW_SHOWMAXIMIZED);
    return TRUE;
}

void CalcResultDialog::ShowLines() {
    SetWindowText(m_layout.caption);
    const int decimals = m_settings.xyDecimals;
    for (int p = 0; p < 2; ++p) {
        const ResultLine& line = m_layout.lines[p];
        // A line without a label has no result, so its controls are hidden; m_marked stays false
        // and OnPaint draws no mark for it.
        if (line.label == nullptr) {
            for (UINT id : {kLabelIds[p], kNumberIds[p], kNameIds[p], kXyIds[p]})
                GetDlgItem(id)->ShowWindow(SW_HIDE);
            continue;
        }
        SetDlgItemText(kLabelIds[p], line.label);
        // Each value takes the number of decimals as its own argument: with 3 decimals, 12.5 is
        // shown as 12.500.
        SetDlgItemText(kXyIds[p], format(u"X=%.*lf Y=%.*lf", decimals, line.x, decimals, line.y).c_str());
        int32_t number = 0;
        std::u16string name;
        ReadSlot(m_record, line.slot, &number, &name);
        // A record that already carries a result number offers it again with its name; at 0 the
        // edits are left as they are.
        if (number != 0)
            m_no[p].SetPnonm(number, name.c_str());
        if (line.markKind != 0) {
            m_marked[p] = true;
            m_markColour[p] = m_styles->Colour(line.markKind);
        }
    }
    // A division has more points than the two lines can show, so the list takes the coordinates,
    // one row per point: 5 divisions give 4 rows. The first line keeps only its number and name,
    // from which the series starts.
    if (m_record.method() == kDivideLine) {
        GetDlgItem(IDC_RESULT_XY1)->ShowWindow(SW_HIDE);
        SetDlgItemText(IDC_RESULT_MARK1, u"～");
        GetDlgItem(IDC_RESULT_MARK1)->ShowWindow(SW_SHOW);
        for (size_t i = 0; i < m_outcome.xs.size(); ++i) {
            const std::u16string line =
                format(u"X=%.*lf Y=%.*lf", decimals, m_outcome.xs[i], decimals, m_outcome.ys[i]);
            SendDlgItemMessage(IDC_RESULT_LIST, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(line.c_str()));
        }
        GetDlgItem(IDC_RESULT_LIST)->ShowWindow(SW_SHOW);
    }
}

void CalcResultDialog::OnPaint() {
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    // Drawn off screen first, so the screen is written once.
    HDC memory = CreateCompatibleDC(dc.m_hDC);
    // Made from the screen's DC: a new memory DC holds a monochrome bitmap, and a canvas
    // compatible with that would lose the colours.
    HBITMAP canvas = CreateCompatibleBitmap(dc.m_hDC, client.Width(), client.Height());
    HGDIOBJ oldCanvas = SelectObject(memory, canvas);
    // The screen's own background brush, the light green every screen of the suite has.
    auto background = reinterpret_cast<HBRUSH>(::SendMessage(
        m_hWnd, WM_CTLCOLORDLG, reinterpret_cast<WPARAM>(memory), reinterpret_cast<LPARAM>(m_hWnd)));
    // Neither of these brushes is created here, so neither is deleted, unlike the black and the
    // fill brush.
    FillRect(memory, &client, background ? background : GetSysColorBrush(COLOR_BTNFACE));
    HBRUSH black = CreateSolidBrush(RGB(0, 0, 0));
    FrameRect(memory, &m_frame, black);
    DeleteObject(black);
    for (int p = 0; p < 2; ++p) {
        if (!m_marked[p])
            continue;
        CRect mark;
        GetDlgItem(kMarkIds[p])->GetWindowRect(&mark);
        ScreenToClient(&mark);
        HBRUSH fill = CreateSolidBrush(m_markColour[p]);
        HGDIOBJ oldBrush = SelectObject(memory, fill);
        // Without a pen the ellipse has no outline and shows the marker colour alone.
        HGDIOBJ oldPen = SelectObject(memory, GetStockObject(NULL_PEN));
        Ellipse(memory, mark.left, mark.top, mark.right, mark.bottom);
        SelectObject(memory, oldPen);
        // The old brush goes back in first, because a GDI object must not be deleted while it is
        // selected into a DC. The canvas below follows the same rule.
        SelectObject(memory, oldBrush);
        DeleteObject(fill);
    }
    BitBlt(dc.m_hDC, 0, 0, client.Width(), client.Height(), memory, 0, 0, SRCCOPY);
    SelectObject(memory, oldCanvas);
    DeleteObject(canvas);
    DeleteDC(memory);
}

void CalcResultDialog::OnPair1Left() {
    m_no[0].PutPnonm();
}

void CalcResultDialog::OnPair2Left() {
    m_no[1].PutPnonm();
}

bool CalcResultDialog::DivisionNumbersFit(int first) {
    const int n = m_record.as<DivideLineRecord>().divisions;
    int last = first;
    // n divisions have n - 1 points, so the last number lies n - 2 steps after the first. With 5
    // divisions, first number 99997 and step 1, the last would be 100000 and the input is
    // rejected.
    for (int i = 0; i < n - 2; ++i)
        last = NextDivisionNo(last, GetIntJkn(u"NoMov"), GetIntJkn(u"NoCount"));
    // The series moves in one direction by equal steps, so from a valid first number the last one
    // decides for all those between.
    if (last >= kMinPointNo && last <= kMaxPointNo)
        return true;
    TMessageBox(u"点番号が制限を超える為、登録できません。\n入力を確認してください。", u"入力エラー",
                MB_ICONHAND);
    m_no[0].SetFocusPnonm();
    return false;
}

void CalcResultDialog::OnOK() {
    // Name input: a name alone takes the number of the point of that name, or the next free one.
    if (m_settings.inpHoho == 1)
        for (int p = 0; p < 2; ++p)
            if (m_layout.lines[p].label != nullptr && m_no[p].IsNull() && !m_name[p].GetPnm().IsEmpty())
                m_name[p].SetPnm(m_name[p].GetPnm());
    // Every result slot from its line's pair; a slot no line stands for is left unregistered.
    WriteSlot(&m_record, 1, 0, u"");
    // Both slots start from 0, so a number left from an earlier registration cannot survive for a
    // line that is now empty.
    WriteSlot(&m_record, 2, 0, u"");
    for (int p = 0; p < 2; ++p) {
        const ResultLine& line = m_layout.lines[p];
        // An empty pair leaves its slot at 0, which RegisterResults passes over. OK with no number
        // entered therefore registers nothing and still closes the screen.
        if (line.label == nullptr || m_no[p].IsNull())
            continue;
        const int number = m_no[p].GetPno();
        // Tested before RegisterResults is called; its own range test comes point by point and
        // would leave the first part of the series written.
        if (m_record.method() == kDivideLine && !DivisionNumbersFit(number))
            return;
        // The layout's slot counts here, not the position of the line on the screen.
        WriteSlot(&m_record, line.slot, number, static_cast<const char16_t*>(m_name[p].GetPnm()));
    }
    // A point that is not registered keeps the screen open, so that the calculation is never
    // stored with a number the point does not carry; those registered before stay.
    const Registration done =
        RegisterResults(m_record, m_outcome, GetIntJkn(u"NoMov"), GetIntJkn(u"NoCount"));
    // Only a full registration ends the dialog. After any other result the edits stay filled, and
    // the next OK runs through all the slots again.
    switch (done.result) {
    case RegisterResult::Done:
        EndDialog(IDOK);
        return;
    case RegisterResult::Refused:
        pointstore::tell_point_not_stored(GetSafeHwnd(), done.number, JZA_REFUSED_OVERWRITE);
        return;
    case RegisterResult::WriteFailed:
        pointstore::tell_point_not_stored(GetSafeHwnd(), done.number, kRegisterWriteFailed);
        return;
    default: // the coordinate list said why
        return;
    }
}

void CalcResultDialog::OnDestroy() {
    TDialog::OnDestroy();
    // Taken down in the reverse order of OnInitDialog: the styles go while the figure window still
    // exists, then the window itself.
    m_styles.reset();
    KakWin_Del();
}

} // namespace olza::crosscalc
