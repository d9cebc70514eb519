/*
 * Drives the observation of check points one face at a time. m_index and m_face choose what is on
 * screen; a move changes them, has ReadRecord load m_record when the point changes, then fills the
 * fields with ShowRecord and relabels the buttons with SetCaptions. The six buttons serve two
 * pages, so their handlers look at m_buttons or m_inserting before acting. OnNext is the way from
 * the fields to the store: it checks the input, builds the face in m_record, writes the record and
 * only then updates the figure and steps on.
 */
#include "programs/fixobs/entry_screen.h"

#include "programs/fixobs/fixobs_resource.h"
#include "programs/fixobs/program.h"
#include "programs/fixobs/reductions.h"
#include "programs/fixobs/search_dialog.h"
#include "programs/fixobs/target_history.h"
#include "programs/fixobs/work_record.h"

#include "libs/tslink/tslink.h"
#include "platform/core/constants.h"
#include "platform/core/format.h"
#include "platform/mfc/message_map_macros.h"
#include "platform/user/controls/button.h"
#include "programs/fixobs/no_value.h"

namespace olza::fixobs {

namespace {

constexpr int kCoordWidth = 12;

struct Captions {
    const char16_t* text[6];
};
constexpr Captions kPage1{{u"P2→", u"終了", u"確認図", u"一括登録", u"<前へ", u"次へ>"}};
// The four blank captions belong to buttons whose handlers return at once while m_inserting is
// set.
constexpr Captions kInserting{{u"", u"", u"", u"", u"取消", u"次へ>"}};
constexpr Captions kPage2{{u"P1→", u"", u"", u"検索", u"挿入", u"削除"}};

} // namespace

BEGIN_MESSAGE_MAP(EntryScreen, FaceScreen)
ON_BN_CLICKED(IDC_FIX_BUTTON0, OnPageButton)
ON_BN_CLICKED(IDC_FIX_BUTTON1, OnEnd)
ON_BN_CLICKED(IDC_FIX_BUTTON2, OnFigure)
ON_BN_CLICKED(IDC_FIX_BUTTON3, OnBatchOrSearch)
ON_BN_CLICKED(IDC_FIX_BUTTON4, OnBackOrInsert)
ON_BN_CLICKED(IDC_FIX_BUTTON5, OnNextOrDelete)
ON_CBN_KILLFOCUS(IDC_FIX_TARGET_H, OnValueLeft)
ON_EN_KILLFOCUS(IDC_FIX_HA, OnValueLeft)
ON_EN_KILLFOCUS(IDC_FIX_VERTICAL, OnValueLeft)
ON_EN_KILLFOCUS(IDC_FIX_SLOPE, OnValueLeft)
ON_EN_KILLFOCUS(IDC_FIX_SLOPE2, OnValueLeft)
ON_WM_DESTROY()
END_MESSAGE_MAP()

EntryScreen::EntryScreen() : FaceScreen(IDD_FIX_ENTRY) {}

BOOL EntryScreen::OnInitDialog() {
    TDialog::OnInitDialog();
    FixState& s = State();
    SetDlgItemText(IDC_FIX_TITLE, s.modeTitle.c_str());
    LinkCombo(m_target, IDC_FIX_TARGET_H, kNone, -9.9999, 99.9999, 4, 2);
    LinkEdits(m_no, IDC_FIX_POINT_NO, m_name, IDC_FIX_POINT_NAME);
    LinkFaceFields();
    FixLoadTargetHistory(m_target);
    ReadRecord();
    // ShowRecord leaves the target height alone for a new, unobserved point, so the first value is
    // put in here.
    m_target.SetVal(m_record.targetHeight);
    ShowRecord();
    SetCaptions();
    ShowWindow(SW_SHOWNORMAL);
    // The figure fills itself in the background and shows only when asked for.
    m_figure = std::make_unique<FigureWindow>();
    m_figure->Create(IDD_FIX_FIGURE, this);
    return TRUE;
}

void EntryScreen::OnFigure() {
    if (m_buttons == 1 && !m_inserting && m_figure)
        m_figure->Show(true);
}

void EntryScreen::ReadRecord() {
    FixReadPoint(State(), m_index, &m_record);
}

void EntryScreen::ShowCoords(bool shown, double x, double y, double z) {
    SetDlgItemText(IDC_FIX_X, shown ? FixFmtCoord(x, kCoordWidth).c_str() : u"");
    SetDlgItemText(IDC_FIX_Y, shown ? FixFmtCoord(y, kCoordWidth).c_str() : u"");
    SetDlgItemText(IDC_FIX_Z, shown ? FixFmtCoord(z, kCoordWidth).c_str() : u"");
}

void EntryScreen::ShowRecord() {
    FixState& s = State();
    // The position counts from 1: with m_index 5 and a count of 5 the text is "[  6/  5]", a point
    // not stored yet.
    SetDlgItemText(IDC_FIX_POSITION, format(u"[%3d/%3d]", m_index + 1, FixPointCount(s)).c_str());
    // Clears the flags of an earlier turn, so instrument events for this face do not continue it.
    // A new turn must therefore be started after this call, as OnNext does.
    m_turn = FixFaceTurn{};
    const bool left = m_face == 0;
    for (int id : {IDC_FIX_TARGET_H, 1074, IDC_FIX_X, IDC_FIX_Y, IDC_FIX_Z, 1092, 1093, 1094})
        GetDlgItem(id)->ShowWindow(left ? SW_SHOW : SW_HIDE);
    SetDlgItemText(IDC_FIX_PAGE, left ? u"正側" : u"反側");
    m_no.EnablePnonm(left ? 1 : 0);
    m_sd2.ShowWindow(s.cond.distanceCount == 2 ? SW_SHOW : SW_HIDE);
    const records::FixFaceBlock& b = m_record.face[m_face];
    m_faceData = b.observed != 0;
    if (m_record.pointNo >= 1) {
        m_no.SetPno(m_record.pointNo);
    } else {
        // A record without a number gets the proposed next point. Without a proposal the field
        // gets 999999999, which OnNext treats as no point chosen.
        int number = 0;
        std::u16string name;
        FixNextPoint(&number, &name);
        if (number > 0)
            m_no.SetPnonm(number, name.c_str());
        else
            m_no.SetPno(999999999);
    }
    // For a new point the field keeps its present height, so the height of the previous point
    // carries over.
    if (m_record.pointNo >= 1 || m_faceData)
        m_target.SetVal(m_record.targetHeight);
    // A face can hold angles without distances; its distance fields are then left empty instead of
    // showing the stored 0.
    const bool distances = m_faceData && b.distanceMeasured != 0;
    m_ha.SetVal(m_faceData ? b.horizontal : kNone);
    m_va.SetVal(m_faceData ? b.vertical : kNone);
    m_sd1.SetVal(distances ? b.slope1 : kNone);
    m_sd2.SetVal(distances && s.cond.distanceCount == 2 ? b.slope2 : kNone);
    const records::FixCoordBlock& r = m_record.reference;
    ShowCoords(left && m_faceData, r.x, r.y, r.z);
}

void EntryScreen::SetCaptions() {
    const Captions& c = m_buttons == 2 ? kPage2 : m_inserting ? kInserting : kPage1;
    for (int i = 0; i < 6; ++i)
        SetDlgItemText(IDC_FIX_BUTTON0 + i, c.text[i]);
}

void EntryScreen::OnPageButton() {
    if (m_inserting)
        return;
    m_buttons = m_buttons == 1 ? 2 : 1;
    SetCaptions();
}

void EntryScreen::OnEnd() {
    if (m_inserting || m_buttons != 1)
        return;
    if (State().openedWithWork != 0)
        FixPostEnd();
    else
        FixSwitchScreen(IDD_FIX_MENU);
}

void EntryScreen::OnBatchOrSearch() {
    if (m_inserting)
        return;
    if (m_buttons == 1)
        FixSwitchScreen(IDD_FIX_SEQUENCE);
    else
        OnSearch();
}

// The dialog works on copies of the index and face, so closing it with anything but 1 (IDOK)
// leaves the screen on its point. The button page is kept, so another search can follow directly.
void EntryScreen::OnSearch() {
    int index = m_index, face = m_face;
    SearchDialog search(this, &index, &face);
    if (search.DoModal() != 1)
        return;
    m_index = index;
    m_face = face;
    ReadRecord();
    ShowRecord();
    SetCaptions();
}

void EntryScreen::OnBackOrInsert() {
    if (m_buttons == 2)
        OnInsert();
    else if (m_inserting)
        OnCancelInsert();
    else
        OnBack();
}

// Steps back through the faces without storing what is typed. With two faces, point 3 goes from
// face 1 to face 0 and then to face 1 of point 2; face 0 of point 0 leads to the backsight screen.
void EntryScreen::OnBack() {
    FixState& s = State();
    if (m_face == 1) {
        m_face = 0;
    } else if (m_index == 0) {
        s.backsightPage = s.cond.faceCount == 2 ? 1 : 0;
        FixSwitchScreen(IDD_FIX_BACKSIGHT);
        return;
    } else {
        --m_index;
        m_face = s.cond.faceCount == 2 ? 1 : 0;
        ReadRecord();
    }
    ShowRecord();
    SetCaptions();
}

// Takes out the slot that OnInsert opened, so the same m_index again means the point that stood
// there before.
void EntryScreen::OnCancelInsert() {
    FixDeletePoint(State(), m_index);
    m_inserting = false;
    m_face = 0;
    ReadRecord();
    ShowRecord();
    m_buttons = 1;
    SetCaptions();
}

void EntryScreen::OnInsert() {
    FixState& s = State();
    if (!m_faceData) {
        TMessageBox(u"新規データの前にデータを\n挿入できません。", u"確認", MB_ICONHAND);
        return;
    }
    // The slot itself needs room: with a limit of 900 records, a count of 899 passes and 900 is
    // refused.
    if (FixPointCount(s) > records::kFixMaxPoints - 1) {
        TMessageBox(u"制限点数まで登録しているため、\nデータを挿入できません。", u"確認", MB_ICONHAND);
        return;
    }
    if (TMessageBox(u"現在の視準点の前にデータを\n挿入します。\nよろしいですか？", u"確認",
                    MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    // The slot is opened before anything is observed. From here it is either filled by a
    // successful OnNext or removed by OnCancelInsert, and m_inserting blocks the other buttons
    // until then.
    FixOpenSlot(s, m_index);
    m_inserting = true;
    m_face = 0;
    ReadRecord();
    ShowRecord();
    m_buttons = 1;
    SetCaptions();
}

void EntryScreen::OnDelete() {
    if (!m_faceData) {
        TMessageBox(u"新規データは削除できません。", u"確認", MB_ICONHAND);
        return;
    }
    if (TMessageBox(u"現在の視準点データを削除します。\n正反データがある場合、両データ\nを削除します。\n"
                    u"データを戻す事はできません。\nよろしいですか？",
                    u"確認", MB_YESNO | MB_ICONEXCLAMATION) != IDYES)
        return;
    // The figure knows points by number, so this must run before ReadRecord replaces m_record with
    // the record that follows the deleted one.
    if (m_figure)
        m_figure->RemovePoint(m_record.pointNo);
    FixDeletePoint(State(), m_index);
    m_face = 0;
    ReadRecord();
    ShowRecord();
    m_buttons = 1;
    SetCaptions();
}

void EntryScreen::OnNextOrDelete() {
    if (m_buttons == 2)
        OnDelete();
    else
        OnNext();
}

// Previews the coordinates when a field loses focus. It needs face left, where the coordinate
// texts are visible, and a value in each shown field.
void EntryScreen::OnValueLeft() {
    if (m_face != 0)
        return;
    const bool sd2Shown = m_sd2.IsWindowVisible() != FALSE;
    if (m_target.IsNull() || m_ha.IsNull() || m_va.IsNull() || m_sd1.IsNull() || (sd2Shown && m_sd2.IsNull()))
        return;
    FixState& s = State();
    // The values go into a copy, so m_record does not change before OnNext. The copy also carries
    // the face right block of the record into the mean.
    records::FixPointRecord r = m_record;
    r.targetHeight = m_target.GetVal();
    records::FixFaceBlock& b = r.face[0];
    b.observed = 1;
    b.horizontal = m_ha.GetVal();
    b.vertical = m_va.GetVal();
    b.distanceMeasured = 1;
    b.slope1 = m_sd1.GetVal();
    b.slope2 = sd2Shown ? m_sd2.GetVal() : 0;
    double ha = 0, va = 0, sd = 0, x = 0, y = 0, z = 0;
    // The mean supplies the angles and distance for the coordinates, so the order is fixed. If
    // either step fails, the texts on screen stay as they are.
    if (FixMeanObservation(s, r, &ha, &va, &sd) != 0 ||
        FixPointCoords(s, ha, va, sd, r.targetHeight, &x, &y, &z) != 0)
        return;
    ShowCoords(true, x, y, z);
}

void EntryScreen::OnNext() {
    FixState& s = State();
    const bool left = m_face == 0;
    // The target height field is hidden on face right, so it is only demanded on face left.
    if (left && !Given(m_target, m_target.IsNull() != FALSE, u"目標高を入力してください。"))
        return;
    if (m_no.IsNull() || m_no.GetPno() == 999999999) {
        TMessageBox(u"視準点を指示してください。", u"入力エラー", MB_ICONHAND);
        m_no.SetFocusPnonm();
        return;
    }
    const bool sd2Shown = m_sd2.IsWindowVisible() != FALSE;
    // The chain stops at the first empty field, so one box appears and the focus stays on that
    // field. The second distance counts only while its field is visible.
    if (!Given(m_ha, m_ha.IsNull() != FALSE, u"水平角を入力してください。") ||
        !Given(m_va, m_va.IsNull() != FALSE, u"鉛直角を入力してください。") ||
        !Given(m_sd1, m_sd1.IsNull() != FALSE, u"斜距離を入力してください。") ||
        (sd2Shown && !Given(m_sd2, m_sd2.IsNull() != FALSE, u"斜距離を入力してください。")))
        return;
    m_no.PutPnonm();
    // Must come before TakeFace: TakeFaceLeft recognises a first observation by face[0].observed
    // being 0, and TakeFace sets it to 1.
    if (left)
        TakeFaceLeft(records::kFixKindPoint, m_no.GetPno(), m_target.GetVal());
    TakeFace(m_face, true, true, sd2Shown);
    // Complete only once every face the conditions ask for is stored: a point with face right
    // still due is "正", so that the data selection, the results and the send program skip it.
    if (s.cond.faceCount == 2 && m_record.face[1].observed == 0)
        m_record.status = records::kFixStatusLeft;
    else
        m_record.status = records::kFixStatusComplete;
    FixStoreReference(s, &m_record);
    const records::FixCoordBlock& c = m_record.reference;
    if (left)
        ShowCoords(true, c.x, c.y, c.z);
    // A record the store refused (after its box) is not built on: the screen stays on this face
    // with what was typed, for 次へ> to store it again; the figure, the count and the next face
    // show only what is stored.
    if (FixWritePoint(s, m_index, m_record, 1) != 0) {
        // Reading again drops the refused values from m_record; the fields keep the typed ones
        // because ShowRecord is not called.
        ReadRecord();
        return;
    }
    if (m_figure)
        m_figure->EnterPoint(m_record);
    // Cleared only after a successful write, so a refused store leaves the insertion open to be
    // cancelled.
    m_inserting = false;

    if (left && s.cond.faceCount == 2) {
        m_ha.SetFocus();
        m_face = 1;
        ShowRecord();
        m_buttons = 1;
        SetCaptions();
        // Runs after ShowRecord, which would clear the flags set here. A face right that is
        // already observed is shown without turning the instrument.
        if (FixConnected() && m_record.face[1].observed == 0)
            FixTurnToFaceRight(this, &m_turn);
    } else {
        // After face right of an automatic or semi-automatic turn, the instrument goes back to
        // face left for the next point. The flags are cleared first, so events from this movement
        // are not taken as part of the turn.
        if (!left && (m_turn.full || m_turn.semi)) {
            m_turn = FixFaceTurn{};
            if (TSLINKGetAngleFace() == 1) {
                TSLINKClrFace2String();
                TSLINKReverseAngle();
            }
        }
        StepToNextPoint();
    }
    // m_faceData now describes the face just shown; without an instrument, an unobserved one is
    // ready for typing.
    if (!FixConnected() && !m_faceData)
        m_ha.SetFocus();
}

void EntryScreen::StepToNextPoint() {
    // m_index counts from 0, so with 900 records index 899 is the last and the screen stays there.
    if (m_index + 1 >= records::kFixMaxPoints) {
        TMessageBox(u"制限点数まで登録しました。\n終了してください。", u"確認", MB_ICONHAND);
        return;
    }
    ++m_index;
    // Gives the next point its own retry: event 32 searches again only while this value is
    // negative.
    m_saved90 = -1;
    m_face = 0;
    ReadRecord();
    ShowRecord();
    m_buttons = 1;
    SetCaptions();
}

void EntryScreen::OnDestroy() {
    // The handle is checked because the figure's window may already be gone while the object still
    // exists.
    if (m_figure && m_figure->GetSafeHwnd() != nullptr)
        m_figure->DestroyWindow();
    m_figure.reset();
    WriteBackSetting90();
    FixSaveTargetHistory(m_target);
    FaceScreen::OnDestroy();
}

} // namespace olza::fixobs
