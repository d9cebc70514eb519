// The station set-up menu, the instrument height and known point, the back sight and the
// station information page.

#include "shell/tstab/functions/coord_ref_dialog.h"
#include "shell/tstab/functions/stake_calc.h"
#include "shell/tstab/functions/stakeout_resource.h"
#include "shell/tstab/functions/station_pages.h"

#include "libs/pointstore/pointstore.h"
#include "libs/tslink/tslink.h"
#include "outside/mathkit/mathkit.h"

#include "platform/core/constants.h"
#include "platform/mfc/message_map_macros.h"

#include <cstdio>
#include <string>

namespace olza::tstab {
namespace {

// The menu's choices and the requests they send to the tab.
struct MenuChoice {
    int button;
    int type;
    int data;
};
// The data value separates two uses of one page: the first two buttons both ask for
// IDD_STN_HEIGHT, with 0 and 1, and the next two for IDD_STN_RESECT in the same way. A new choice
// also needs the range in the message map widened.
constexpr MenuChoice kMenuChoices[] = {
    {IDC_SO_CHOICE1, IDD_STN_HEIGHT, 0}, {IDC_SO_CHOICE2, IDD_STN_HEIGHT, 1},
    {IDC_SO_CHOICE3, IDD_STN_RESECT, 0}, {IDC_SO_CHOICE4, IDD_STN_RESECT, 1},
    {IDC_SO_CHOICE5, IDD_STN_BM, 0},     {IDC_SO_CHOICE6, IDD_STN_INFO, 0},
};

std::u16string fixed3(double v) {
    return stake::Formatted("%.3f", v);
}

} // namespace

// ---- StnMenuDialog ----

BEGIN_MESSAGE_MAP(StnMenuDialog, StationPage)
ON_COMMAND_RANGE(IDC_SO_CHOICE1, IDC_SO_CHOICE6, OnChoice)
END_MESSAGE_MAP()

StnMenuDialog::StnMenuDialog() : StationPage(IDD_STN_MENU) {}

BOOL StnMenuDialog::OnInitDialog() {
    TDialog::OnInitDialog();
    InitFrame(
        {IDC_SO_CHOICE1, IDC_SO_CHOICE2, IDC_SO_CHOICE3, IDC_SO_CHOICE4, IDC_SO_CHOICE5, IDC_SO_CHOICE6});
    SetButtons(u"終了", u"", u"", u"");
    ShowWindow(SW_SHOWNORMAL);
    return TRUE;
}

void StnMenuDialog::OnFunction(int id) {
    if (id == kPageFunc1)
        ClosePage();
}

void StnMenuDialog::OnChoice(UINT nID) {
    for (const MenuChoice& c : kMenuChoices)
        if (c.button == static_cast<int>(nID)) {
            // The request goes out before the page closes itself, and the loop is left at once
            // because the window must not be used afterwards.
            RequestPage(c.type, c.data);
            ClosePage();
            return;
        }
}

// ---- StnHeightDialog ----

StnHeightDialog::StnHeightDialog() : StationPage(IDD_STN_HEIGHT) {}

BOOL StnHeightDialog::OnInitDialog() {
    TDialog::OnInitDialog();
    InitFrame();
    StationRecord s{};
    GetStation(&s);
    // The coordinate fields are linked and filled even when they stay hidden. m_known decides
    // whether they are shown here and whether Apply reads them, so SetKnownPoint has to come
    // before the window opens.
    LinkEdit(m_height, IDC_SO_VALUE1, s.height, 0.0, 9.999, 3, 6);
    LinkEdit(m_x, IDC_SO_VALUE2, s.x, stake::kCoordLow, stake::kCoordHigh, 3, 12);
    LinkEdit(m_y, IDC_SO_VALUE3, s.y, stake::kCoordLow, stake::kCoordHigh, 3, 12);
    LinkEdit(m_z, IDC_SO_VALUE4, s.z, stake::kCoordLow, stake::kCoordHigh, 3, 12);
    ShowControls({IDC_SO_VALUE2, IDC_SO_VALUE3, IDC_SO_VALUE4, IDC_SO_LABEL1, IDC_SO_LABEL2, IDC_SO_LABEL3},
                 m_known != 0);
    SetButtons(u"終了", m_known != 0 ? u"参照" : u"", u"", u"設定");
    ShowWindow(SW_SHOWNORMAL);
    return TRUE;
}

void StnHeightDialog::OnFunction(int id) {
    if (id == kPageFunc1) {
        ClosePage();
    } else if (id == kPageFunc2) {
        double x = 0, y = 0, z = 0;
        if (PickPoint(&x, &y, &z)) {
            m_x.SetVal(x);
            m_y.SetVal(y);
            m_z.SetVal(z);
        }
    } else if (id == kPageFunc4) {
        Apply();
    }
}

int StnHeightDialog::Apply() {
    StationRecord s{};
    // Starting from the stored record keeps X, Y and Z when just the height is being set. Each
    // check comes before SetStation, so a refused input changes nothing.
    GetStation(&s);
    // The comma operator shows the message first and then yields -1 as the return value.
    if (m_height.IsNull())
        return InputError(u"器械高を入力してください。", IDC_SO_VALUE1), -1;
    if (m_known != 0) {
        if (m_x.IsNull())
            return InputError(u"X座標を入力してください。", IDC_SO_VALUE2), -1;
        if (m_y.IsNull())
            return InputError(u"Y座標を入力してください。", IDC_SO_VALUE3), -1;
        if (m_z.IsNull())
            return InputError(u"Z座標を入力してください。", IDC_SO_VALUE4), -1;
    }
    s.height = m_height.GetVal();
    if (m_known != 0) {
        s.x = m_x.GetVal();
        s.y = m_y.GetVal();
        s.z = m_z.GetVal();
    }
    // Stored before the back sight page is requested, because that page copies the station record
    // when it opens and computes its direction from the copy.
    SetStation(s);
    RequestPage(0, 0);
    if (m_known != 0)
        RequestPage(IDD_STN_BACK, 0);
    ClosePage();
    return 0;
}

// ---- StnBackDialog ----

BEGIN_MESSAGE_MAP(StnBackDialog, StationPage)
ON_COMMAND_RANGE(IDC_SO_METHOD1, IDC_SO_METHOD2, OnMethod)
ON_EN_KILLFOCUS(IDC_SO_VALUE1, OnFieldLeft)
ON_EN_KILLFOCUS(IDC_SO_VALUE2, OnFieldLeft)
ON_EN_KILLFOCUS(IDC_SO_VALUE4, OnFieldLeft)
END_MESSAGE_MAP()

StnBackDialog::StnBackDialog() : StationPage(IDD_STN_BACK) {}

BOOL StnBackDialog::OnInitDialog() {
    TDialog::OnInitDialog();
    InitFrame({IDC_SO_METHOD1, IDC_SO_METHOD2});
    // Step 0 waits for a method and step 1 for its input. Since nothing else sets the step back to
    // 0, changing the method means closing the page and opening it again.
    m_step = 0;
    m_method = 0;
    m_direction = -1;
    GetStation(&m_station);
    LinkEdit(m_x, IDC_SO_VALUE1, 0.0, stake::kCoordLow, stake::kCoordHigh, 3, 12);
    LinkEdit(m_y, IDC_SO_VALUE2, 0.0, stake::kCoordLow, stake::kCoordHigh, 3, 12);
    LinkEdit(m_angle, IDC_SO_VALUE4, 0.0, 4, 0, 0);
    ShowControls({IDC_SO_VALUE1, IDC_SO_VALUE2, IDC_SO_VALUE3, IDC_SO_VALUE4, IDC_SO_LABEL1, IDC_SO_LABEL2,
                  IDC_SO_LABEL3, IDC_SO_LABEL4},
                 false);
    SetButtons(u"終了", u"", u"", u"");
    ShowWindow(SW_SHOWNORMAL);
    return TRUE;
}

void StnBackDialog::OnMethod(UINT nID) {
    if (m_step != 0)
        return;
    m_step = 1;
    m_method = nID == IDC_SO_METHOD1 ? 0 : 1;
    ShowControls({IDC_SO_METHOD1, IDC_SO_METHOD2}, false);
    // Runs before the fields appear, so the angle text is already filled when they are shown. X
    // and Y start at 0, not empty, so the first method begins with the direction towards (0, 0).
    CalcBackAngle();
    if (m_method == 0) {
        SetDlgItemText(kPageFunc2, u"参照");
        ShowControls(
            {IDC_SO_VALUE1, IDC_SO_VALUE2, IDC_SO_VALUE3, IDC_SO_LABEL1, IDC_SO_LABEL2, IDC_SO_LABEL3}, true);
        m_x.SetFocus();
    } else {
        ShowControls({IDC_SO_VALUE4, IDC_SO_LABEL4}, true);
        m_angle.SetFocus();
    }
    SetDlgItemText(kPageFunc4, u"設定");
    Repaint();
}

void StnBackDialog::OnFieldLeft() {
    CalcBackAngle();
}

void StnBackDialog::CalcBackAngle() {
    // Set to -1 first, so an empty field cannot leave the direction of an earlier input in force.
    m_direction = -1;
    if (m_method == 0) {
        if (!m_x.IsNull() && !m_y.IsNull())
            m_direction = stake::DirectionAngle(m_station.x, m_station.y, m_x.GetVal(), m_y.GetVal());
    } else if (!m_angle.IsNull()) {
        // Whole seconds, as in the first method: 12 degrees 30 minutes gives 12 * 3600 + 30 * 60 =
        // 45000.
        m_direction = m_angle.GetSec();
    }
    WCHAR text[128] = {};
    // The formatter gets radians, hence the factor: 324000 seconds, or 90 degrees, become about
    // 1.5708. A missing direction is displayed as 0, so the text cannot tell it from a true zero;
    // m_direction can.
    Calc_angpr((m_direction < 0 ? 0 : m_direction) * stake::kRadPerSec, 9, 0, 1, text);
    SetDlgItemText(IDC_SO_VALUE3, text);
}

void StnBackDialog::OnFunction(int id) {
    if (id == kPageFunc1) {
        ClosePage();
    } else if (id == kPageFunc2 && m_step == 1 && m_method == 0) {
        double x = 0, y = 0;
        if (PickPoint(&x, &y)) {
            m_x.SetVal(x);
            m_y.SetVal(y);
            // Setting the fields from a picked point need not cause a focus change, so the angle
            // is worked out here and not left to OnFieldLeft.
            CalcBackAngle();
        }
    } else if (id == kPageFunc4 && m_step == 1) {
        CalcBackAngle();
        // Without a direction the circle is left as it is: the surveyor is told why.
        if (m_method == 0 && m_x.IsNull())
            return InputError(u"X座標を入力してください。", IDC_SO_VALUE1);
        if (m_method == 0 && m_y.IsNull())
            return InputError(u"Y座標を入力してください。", IDC_SO_VALUE2);
        if (m_method == 1 && m_angle.IsNull())
            return InputError(u"方向角を入力してください。", IDC_SO_VALUE4);
        // Reached with the fields filled and still no direction. The page stays open and the
        // circle is not touched.
        if (m_direction < 0)
            return CalcError();
        // Gives the circle this direction for wherever the telescope points now, which is why the
        // prompt asks for the back sight to be aimed at first.
        TSLINKInputHAngle(m_direction);
        ClosePage();
    }
}

void StnBackDialog::PaintContent(HDC dc) {
    if (m_step == 0) {
        DrawRow(dc, 1, u"後視方向角の設定方法を選択", true);
    } else {
        DrawRow(dc, 4, u"後視点を視準後、");
        DrawRow(dc, 5, u"[設定]ボタンを押してください。");
    }
}

// ---- StnInfoDialog ----

StnInfoDialog::StnInfoDialog() : StationPage(IDD_STN_INFO) {}

int StnInfoDialog::ShowStation(const StationRecord& station, int mode) {
    // Both members must be set before DoModal, as OnInitDialog fills the fields and picks the
    // buttons from them.
    m_station = station;
    m_mode = mode;
    TSLINKKeybdEnable(0);
    const int result = static_cast<int>(DoModal());
    TSLINKKeybdEnable(1);
    return result;
}

BOOL StnInfoDialog::OnInitDialog() {
    TDialog::OnInitDialog();
    InitFrame();
    SetDlgItemText(IDC_SO_VALUE1, fixed3(m_station.height).c_str());
    SetDlgItemText(IDC_SO_VALUE2, fixed3(m_station.x).c_str());
    SetDlgItemText(IDC_SO_VALUE3, fixed3(m_station.y).c_str());
    SetDlgItemText(IDC_SO_VALUE4, fixed3(m_station.z).c_str());
    // The elevation goes into two controls because the layouts differ: mode 2 shows the fifth
    // field with the instrument height, the other modes show the fourth beside X and Y.
    SetDlgItemText(IDC_SO_VALUE5, fixed3(m_station.z).c_str());
    const bool height = m_mode == 2;
    ShowControls({IDC_SO_VALUE2, IDC_SO_VALUE3, IDC_SO_VALUE4, IDC_SO_LABEL2, IDC_SO_LABEL3, IDC_SO_LABEL4},
                 !height);
    ShowControls({IDC_SO_VALUE5, IDC_SO_LABEL5}, height);
    if (m_mode == 0)
        SetButtons(u"", u"登録", u"", u"了解");
    else
        SetButtons(u"終了", m_mode == 1 ? u"登録" : u"", u"<前へ", u"設定");
    ShowWindow(SW_SHOWNORMAL);
    return TRUE;
}

void StnInfoDialog::ClosePage() {
    // The page runs under DoModal, so it ends with a result. Callers treat 2 as leaving without
    // storing.
    EndDialog(2);
}

bool StnInfoDialog::CheckLimits() {
    if (stake::WithinCoordinateLimits(m_station))
        return true;
    TMessageBox(u"座標の制限値を超えました。", u"制限エラー", MB_OK | MB_ICONSTOP);
    return false;
}

void StnInfoDialog::OnFunction(int id) {
    switch (id) {
    case kPageFunc1:
        EndDialog(2);
        break;
    case kPageFunc2:
        // Appends the station as a point and leaves the page open, so the surveyor can still
        // confirm or go back afterwards.
        if (CheckLimits())
            JZaAppendXYZ(m_station.x, m_station.y, m_station.z);
        break;
    case kPageFunc3:
        EndDialog(4);
        break;
    case kPageFunc4:
        // In mode 0 the button merely acknowledges, so no limit is checked. Otherwise 1 is
        // returned once the limits hold, and it is the caller that stores the record; beyond them
        // the page stays open.
        if (m_mode == 0)
            EndDialog(2);
        else if (CheckLimits())
            EndDialog(1);
        break;
    default:
        break;
    }
}

} // namespace olza::tstab
