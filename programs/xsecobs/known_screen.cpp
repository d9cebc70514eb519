/*
 * Edits the known points one at a time, with m_index as the position in the work record and m_rec
 * as the held copy of the point. ShowPoint loads both and fills the fields; OnNext checks the
 * fields, writes them back through m_rec and moves on. The elevation observation runs as a
 * modeless child over the disabled screen: OnElevation creates it, OnInstrument forwards events to
 * it, and its closing message brings OnElevationEnd, which takes the result and removes it.
 * Leaving by the menu or going back stores nothing.
 */
#include "programs/xsecobs/known_screen.h"

#include "programs/xsecobs/program.h"
#include "programs/xsecobs/xsecobs_resource.h"

#include "common/shell_messages.h"
#include "libs/formkit/message_box.h"
#include "platform/core/constants.h"
#include "platform/core/format.h"
#include "platform/mfc/message_map_macros.h"
#include "platform/user/controls/button.h"

#include <algorithm>

namespace olza::xsecobs {

using namespace records;

BEGIN_MESSAGE_MAP(KnownScreen, XsecScreen)
ON_MESSAGE(WM_INSTEVENT, OnInstrument)
ON_MESSAGE(WM_XSECRECORD, OnElevationEnd)
ON_BN_CLICKED(IDC_XSEC_B1113, OnElevation)
ON_EN_SETFOCUS(IDC_XSEC_KNOWN_PILE, OnPileFocus)
ON_BN_CLICKED(IDC_XSEC_B1112, OnEnd)
ON_BN_CLICKED(IDC_XSEC_B1115, OnDelete)
ON_BN_CLICKED(IDC_XSEC_B1116, OnBack)
ON_BN_CLICKED(IDC_XSEC_B1117, OnNext)
END_MESSAGE_MAP()

KnownScreen::KnownScreen() : XsecScreen(IDD_XSEC_KNOWN) {}

BOOL KnownScreen::OnInitDialog() {
    XsecScreen::OnInitDialog();
    SetCaption(IDC_XSEC_TITLE, Program().title);
    LinkEdit(m_name, IDC_XSEC_KNOWN_NAME, u"", 6);
    // The cross distance starts at 0 because the side of the centre is held apart, by the left and
    // right buttons; the two heights may be negative.
    LinkEdit(m_cross, IDC_XSEC_KNOWN_CROSS, kXsecNone, 0, 9999.999, 3, 4);
    LinkEdit(m_ground, IDC_XSEC_KNOWN_GROUND, kXsecNone, -9999.999, 9999.999, 3, 4);
    LinkEdit(m_pile, IDC_XSEC_KNOWN_PILE, kXsecNone, -9999.999, 9999.999, 3, 4);
    ShowPoint(0);
    ShowWindow(SW_SHOWNORMAL);
    return TRUE;
}

void KnownScreen::BeforeDestroy() {
    // 134 goes first, through its own DestroyWindow, so that it keeps its list.
    if (m_elevation && m_elevation->GetSafeHwnd() != nullptr)
        m_elevation->DestroyWindow();
}

// A held m_elevation means an observation is already open, so a second click does nothing. When
// the window cannot be created, both the object and the disabling are undone; otherwise the screen
// would stay locked with no child to end it.
void KnownScreen::OnElevation() {
    if (m_elevation)
        return;
    m_elevation = std::make_unique<ElevationScreen>(m_rec, this);
    EnableWindow(FALSE);
    if (!m_elevation->Create(IDD_XSEC_ELEVATION, this)) {
        m_elevation.reset();
        EnableWindow(TRUE);
    }
}

LRESULT KnownScreen::OnInstrument(WPARAM code, LPARAM datum) {
    // Without an open observation the event is dropped, since this screen measures nothing itself.
    if (m_elevation && m_elevation->GetSafeHwnd() != nullptr)
        m_elevation->SendMessage(WM_INSTEVENT, code, datum);
    return 0;
}

LRESULT KnownScreen::OnElevationEnd(WPARAM result, LPARAM) {
    if (!m_elevation)
        return 0;
    // Any result other than 1 leaves the record and the fields as they were before the
    // observation.
    if (result == 1) {
        // The observation's copy, heights included, becomes the held record; the point's other
        // fields on screen stay as typed.
        m_rec = m_elevation->Point();
        m_ground.SetVal(m_rec.groundHeight);
        m_pile.SetVal(m_rec.pileElevation);
    }
    // The screen is enabled before the child is destroyed: Windows does not activate a disabled
    // window, so in the other order the focus could go to another one.
    EnableWindow(TRUE);
    m_elevation->DestroyWindow();
    m_elevation.reset();
    return 0;
}

// An index equal to the number of stored points shows an empty point ready to be added, and a
// failed read is shown the same way. With three points stored, index 3 gives the counter 4/3 and a
// delete button without a caption.
void KnownScreen::ShowPoint(int index) {
    const XsecWork& w = Program().work;
    m_index = index;
    const bool stored = index < w.KnownCount() && w.ReadKnown(index, &m_rec) == 0;
    if (!stored)
        m_rec = XsecKnownPoint{};
    m_name.SetVal(stored ? XsecText(m_rec.name, 7).c_str() : u"");
    m_cross.SetVal(stored ? double{m_rec.crossDistance} : kXsecNone);
    m_ground.SetVal(stored ? double{m_rec.groundHeight} : kXsecNone);
    m_pile.SetVal(stored ? double{m_rec.pileElevation} : kXsecNone);
    CheckRadioButton(IDC_XSEC_LEFT, IDC_XSEC_RIGHT, m_rec.side == 1 ? IDC_XSEC_RIGHT : IDC_XSEC_LEFT);
    SetCaption(IDC_XSEC_B1115, stored ? u"削除" : u"");
    SetCaption(IDC_XSEC_COUNTER, format(u"登録数[%d/%d]", index + 1, w.KnownCount()));
}

void KnownScreen::FocusName() {
    GetDlgItem(IDC_XSEC_KNOWN_NAME)->SetFocus();
}

// Offers the ground height as the pile elevation when the pile field is entered. It does so only
// while the pile field is empty and a ground height exists, so a value already typed is kept.
void KnownScreen::OnPileFocus() {
    m_pile.GetVal();
    m_ground.GetVal();
    if (!m_pile.IsNull() || m_ground.IsNull())
        return;
    m_pile.SetVal(m_ground.GetVal());
    SetDlgItemText(IDC_XSEC_KNOWN_PILE, format(u"%.3f", m_ground.GetVal()).c_str());
}

void KnownScreen::OnEnd() {
    XsecShowScreen(IDD_XSEC_MENU);
}

void KnownScreen::OnDelete() {
    // A point not yet stored has nothing to delete, so the question is not asked.
    if (m_index >= Program().work.KnownCount())
        return;
    if (TMessageBox(u"既知点データを削除します。\nよろしいですか？", u"確認",
                    MB_OKCANCEL | MB_ICONEXCLAMATION) != IDOK)
        return;
    Program().work.DeleteKnown(m_index);
    // The same index is read again, which shows whatever the record now holds there, or an empty
    // point when the index is past the end.
    ShowPoint(m_index);
    FocusName();
}

// Values typed but not stored are dropped here, as ShowPoint overwrites the fields and m_rec.
void KnownScreen::OnBack() {
    if (m_index == 0) {
        XsecShowScreen(IDD_XSEC_MENU);
        return;
    }
    ShowPoint(m_index - 1);
    FocusName();
}

// The order is check, copy, write, move. The first missing value stops it before m_rec is touched,
// and the index only advances after a successful write.
void KnownScreen::OnNext() {
    const std::u16string name(m_name.GetVal().GetString());
    if (name.empty()) {
        InputError(u"既知点名を入力してください。", IDC_XSEC_KNOWN_NAME);
        return;
    }
    const struct {
        // A reference, so that GetVal and IsNull work on the screen's own edit and not on a copy.
        TEditDbl& field;
        int id;
        const char16_t* text;
    } required[] = {{m_cross, IDC_XSEC_KNOWN_CROSS, u"横断距離を入力してください。"},
                    {m_ground, IDC_XSEC_KNOWN_GROUND, u"地盤高を入力してください。"},
                    {m_pile, IDC_XSEC_KNOWN_PILE, u"杭標高を入力してください。"}};
    for (const auto& f : required) {
        f.field.GetVal();
        if (f.field.IsNull() || !XsecHas(f.field.GetVal())) {
            InputError(f.text, f.id);
            return;
        }
    }
    // The elevation observation's data stay as they are.
    std::fill(std::begin(m_rec.name), std::end(m_rec.name), u'\0');
    // At most six characters are taken. The fill before it clears the rest of a longer earlier
    // name: CL stored over KP12 would otherwise read CL12.
    std::copy_n(name.begin(), std::min<size_t>(name.size(), 6), m_rec.name);
    m_rec.side = IsDlgButtonChecked(IDC_XSEC_RIGHT) == BST_CHECKED ? 1 : 0;
    m_rec.crossDistance = m_cross.GetVal();
    m_rec.groundHeight = m_ground.GetVal();
    m_rec.pileElevation = m_pile.GetVal();
    // A refused write has shown its box: the point stays on screen to be stored again.
    if (Program().work.WriteKnown(m_index, m_rec) != 0)
        return;
    // The index counts from 0, so with room for nine points index 8 is the last and there is no
    // next one to show.
    if (m_index >= kXsecMaxKnown - 1) {
        XsecShowScreen(IDD_XSEC_MENU);
        return;
    }
    ShowPoint(m_index + 1);
    FocusName();
}

} // namespace olza::xsecobs
