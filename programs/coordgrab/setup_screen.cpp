/*
 * Fills a form from the current work record's header, checks what the surveyor enters and writes
 * it back before the observation screen opens. OnInitDialog loads the header from the shared
 * GrabWork, and OnButton leads to Next, which validates, confirms missing coordinates, saves and
 * moves on. The 3-D switch runs through all of it: it decides whether an instrument height and a
 * station Z are needed. Station and backsight are saved as point numbers only, not as coordinates.
 */
#include "programs/coordgrab/setup_screen.h"

#include "programs/coordgrab/coordgrab_resource.h"
#include "programs/coordgrab/grab_work.h"
#include "programs/coordgrab/program.h"

#include "common/shell_messages.h"
#include "libs/pointstore/pointstore.h"
#include "libs/tslink/tslink.h"
#include "platform/core/constants.h"
#include "platform/mfc/message_map_macros.h"
#include "platform/user/controls/button.h"
#include "programs/coordgrab/no_value.h"

namespace olza::coordgrab {

namespace {} // namespace

BEGIN_MESSAGE_MAP(SetupScreen, ModelessScreen)
ON_MESSAGE(WM_INSTEVENT, OnInstrumentEvent)
ON_BN_CLICKED(IDC_GRAB_STATION_INPUT, OnStationInput)
ON_BN_CLICKED(IDC_GRAB_BACKSIGHT_INPUT, OnBacksightInput)
ON_BN_CLICKED(IDC_GRAB_3D, On3D)
ON_CONTROL_RANGE(EN_KILLFOCUS, IDC_GRAB_STATION_NAME, IDC_GRAB_BACKSIGHT_NAME, OnNameLeft)
ON_COMMAND_RANGE(IDC_GRAB_BUTTON0, IDC_GRAB_BUTTON5, OnButton)
END_MESSAGE_MAP()

SetupScreen::SetupScreen() : ModelessScreen(IDD_GRAB_SETUP) {}

// Without a stored header the number fields stay blank and Next asks for them. The 3-D box is set
// either way, and a first start shows it ticked.
BOOL SetupScreen::OnInitDialog() {
    ModelessScreen::OnInitDialog();
    GrabWork& w = GrabWork::Get();
    SetText(IDC_GRAB_TITLE, w.title());
    ShowWindow(SW_SHOWNORMAL);
    GrabHeader h;
    std::u16string name;
    const bool stored = w.ReadHeader(&h, &name) == 0;
    LinkEdit(m_work, IDC_GRAB_WORK_NAME, name.c_str(), 12);
    LinkEdits(m_station, IDC_GRAB_STATION_NO, m_stationName, IDC_GRAB_STATION_NAME);
    LinkEdits(m_backsight, IDC_GRAB_BACKSIGHT_NO, m_backsightName, IDC_GRAB_BACKSIGHT_NAME);
    LinkEdit(m_ih, IDC_GRAB_IH, 0.0, 0.0, 9.999, 3, 1);
    if (stored) {
        m_ih.SetVal(h.instrumentHeight);
        m_station.SetPno(h.stationNo);
        m_backsight.SetPno(h.backsightNo);
    }
    CheckDlgButton(IDC_GRAB_3D, h.measure3D != 0 ? BST_CHECKED : BST_UNCHECKED);
    // Has to follow both the stored height and the box: with 3-D off it replaces that height by 0.
    Apply3D();
    if (TSLINKGetStatus(0) != 0 && TSLINKGetAngleFace() == 1)
        TSLINKReverseVAngle();
    return TRUE;
}

// Switching 3-D off overwrites the height with 0.0, and switching it on again does not bring the
// old value back.
void SetupScreen::Apply3D() {
    const bool on = IsDlgButtonChecked(IDC_GRAB_3D) == BST_CHECKED;
    if (!on)
        m_ih.SetVal(0.0);
    Enable(IDC_GRAB_IH, on);
}

void SetupScreen::On3D() {
    Apply3D();
}

bool SetupScreen::Empty(TEditPno& no) {
    // Point numbers count from 1 here, so 0 and negatives are as empty as a blank field.
    return no.IsNull() || no.GetPno() == static_cast<int>(kNone) || no.GetPno() <= 0;
}

void SetupScreen::OnStationInput() {
    if (Empty(m_station)) {
        Box(u"器械点No/名称を入力してください。", u"確認", MB_ICONHAND);
        m_station.SetFocusPnonm();
        return;
    }
    JZaInput(m_station.GetPno(), m_stationName.GetPnm().GetString(),
             IsDlgButtonChecked(IDC_GRAB_3D) == BST_CHECKED ? 1 : 0);
}

void SetupScreen::OnBacksightInput() {
    if (Empty(m_backsight)) {
        Box(u"後視点No/名称を入力してください。", u"確認", MB_ICONHAND);
        m_backsight.SetFocusPnonm();
        return;
    }
    // The last argument stays 0 even with 3-D on, as Next never requires a Z for the backsight.
    JZaInput(m_backsight.GetPno(), m_backsightName.GetPnm().GetString(), 0);
}

void SetupScreen::OnNameLeft(UINT id) {
    TEditPnm& name = id == IDC_GRAB_STATION_NAME ? m_stationName : m_backsightName;
    TEditPno& no = id == IDC_GRAB_STATION_NAME ? m_station : m_backsight;
    if (name.EnterFocus() != 0)
        no.PutPnonm();
}

void SetupScreen::OnButton(UINT id) {
    // Comes before the switch, so it applies to every button in the range, even those without a
    // case.
    if (TSLINKGetStatus(7) != 0)
        TSLINKStopDist();
    switch (id) {
    case IDC_GRAB_BUTTON0:
        GrabProgram::Get().RequestEnd();
        return;
    case IDC_GRAB_BUTTON3:
        if (Box(u"水平角を0度に設定します。\nよろしいですか？", u"確認", MB_OKCANCEL | MB_ICONQUESTION) ==
            IDOK)
            TSLINKInputHAngle(0);
        return;
    case IDC_GRAB_BUTTON5:
        Next();
        return;
    default:
        return;
    }
}

// The first failed check takes the focus and ends the attempt; nothing is saved until all checks
// and the confirmation have passed.
void SetupScreen::Next() {
    const bool measure3D = IsDlgButtonChecked(IDC_GRAB_3D) == BST_CHECKED;
    if (measure3D && m_ih.IsNull()) {
        Box(u"器械高を入力してください。", u"入力エラー", MB_ICONHAND);
        m_ih.SetFocus();
        return;
    }
    if (Empty(m_station)) {
        Box(u"器械点を指示してください。", u"入力エラー", MB_ICONHAND);
        m_station.SetFocusPnonm();
        return;
    }
    if (Empty(m_backsight)) {
        Box(u"後視点を指示してください。", u"入力エラー", MB_ICONHAND);
        m_backsight.SetFocusPnonm();
        return;
    }
    GrabWork& w = GrabWork::Get();
    GrabHeader h;
    std::u16string stored;
    // Read first so that header fields this screen does not show survive the save. The name read
    // here is dropped in favour of the edited one.
    w.ReadHeader(&h, &stored);
    const std::u16string name = m_work.GetVal().GetString();
    h.instrumentHeight = m_ih.IsNull() ? 0.0 : m_ih.GetVal();
    h.stationNo = m_station.GetPno();
    h.backsightNo = m_backsight.GetPno();
    h.measure3D = measure3D ? 1 : 0;

    const bool stationXY = m_station.HasXY() != 0, stationZ = m_station.HasZ() != 0;
    const bool backsightXY = m_backsight.HasXY() != 0;
    // A missing station Z matters only in 3-D. For example, a station with XY but no Z passes
    // silently in 2-D and gets the Z-only question in 3-D.
    if (!stationXY || (measure3D && !stationZ) || !backsightXY) {
        const char16_t* text =
            !measure3D ? u"器械点もしくは後視点の\n座標が未登録です。\n器械点座標を\n  "
                         u"X=0.000,Y=0.000\n後視点座標を\n  "
                         u"X=10.000,Y=0.000\nとして作業を進めますか？"
            : stationXY && backsightXY
                ? u"器械点のZ座標が未登録です。\n器械点のZ座標をZ=0.000として\n作業を進めますか？"
                : u"器械点もしくは後視点の\n座標が未登録です。\n器械点座標を\n  "
                  u"X=0.000,Y=0.000,Z=0.000\n後視点座標を\n  "
                  u"X=10.000,Y=0.000\nとして作業を進めますか？";
        if (Box(text, u"確認", MB_OKCANCEL | MB_ICONEXCLAMATION) != IDOK)
            return;
    }
    // A failed save ends the program instead of going on to observe without a header.
    if (w.SaveHeader(h, name) != 0) {
        GrabProgram::Get().RequestEnd();
        return;
    }
    GrabProgram::Get().ShowScreen(IDD_GRAB_OBSERVE);
}

} // namespace olza::coordgrab
