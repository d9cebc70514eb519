/*
 * Shows the main menu and sends the user on from it. Each button but the end button first stores
 * the profile name through SaveName and gives up when that fails, so no other screen or dialog
 * opens on a name that was not stored. The way to the observation replaces this screen, while
 * settings, accuracy and line connection run as modal dialogs over it. The two connection buttons
 * share the results held in the context: one has them made and lists them, the other only lists
 * them.
 */
#include "programs/profobs/menu_screen.h"

#include "programs/profobs/accuracy_screen.h"
#include "programs/profobs/connect_list_screen.h"
#include "programs/profobs/connect_screen.h"
#include "programs/profobs/context.h"
#include "programs/profobs/profobs_resource.h"
#include "programs/profobs/program.h"
#include "programs/profobs/work_record.h"
#include "programs/section-common/settings_dialog.h"

#include "libs/tslink/tslink.h"
#include "outside/profserv/profserv.h"
#include "platform/core/constants.h"
#include "platform/mfc/message_map_macros.h"

namespace olza::profobs {

BEGIN_MESSAGE_MAP(MenuScreen, TDialog)
ON_BN_CLICKED(IDC_PROF_TO_OBSERVE, OnToObserve)
ON_BN_CLICKED(IDC_PROF_SETTINGS, OnSettings)
ON_BN_CLICKED(IDC_PROF_ACCURACY, OnAccuracy)
ON_BN_CLICKED(IDC_PROF_CONNECT, OnConnect)
ON_BN_CLICKED(IDC_PROF_CONNECT_CHECK, OnConnectCheck)
ON_BN_CLICKED(IDC_PROF_B2002, OnEnd)
END_MESSAGE_MAP()

MenuScreen::MenuScreen() : TDialog(IDD_PROF_MENU) {}

BOOL MenuScreen::OnInitDialog() {
    TDialog::OnInitDialog();
    const ProfObsContext& c = Context();
    SetDlgItemText(IDC_PROF_TITLE, c.title.c_str());
    LinkEdit(m_name, IDC_PROF_NAME, c.profileName.c_str(), 12);
    ShowWindow(SW_SHOWNORMAL);
    return TRUE;
}

bool MenuScreen::SaveName() {
    // Zero from ProfSaveWork counts as stored; any other answer becomes false, and the calling
    // handler returns at once.
    return ProfSaveWork(Context(), std::u16string(m_name.GetVal().GetString())) == 0;
}

void MenuScreen::OnToObserve() {
    if (!SaveName())
        return;
    // The vertical angle is reversed only for face value 1, before the method screen is shown.
    if (TSLINKGetAngleFace() == 1)
        TSLINKReverseVAngle();
    Jdn_CalcSyubo(0, 1); // the service is not open here: it answers nonzero, as expected
    ProfShowScreen(IDD_PROF_METHOD);
}

void MenuScreen::OnSettings() {
    if (!SaveName())
        return;
    section::SettingsDialog dialog(&Context().pitches);
    dialog.DoModal();
}

void MenuScreen::OnAccuracy() {
    if (!SaveName())
        return;
    AccuracyDialog dialog;
    dialog.DoModal();
}

void MenuScreen::OnConnect() {
    if (!SaveName())
        return;
    const ProfObsContext& c = Context();
    // One run with a set-up is enough: the message appears only when both runs are empty.
    if (c.runs[0].tps.empty() && c.runs[1].tps.empty()) {
        TMessageBox(u"観測データが不足しています。", u"エラー", MB_ICONHAND);
        return;
    }
    ConnectDialog connect;
    if (connect.DoModal() != IDOK) {
        TMessageBox(u"結線作成を中止しました。", u"エラー", MB_ICONHAND);
        return;
    }
    TMessageBox(u"結線作成を終了しました。", u"確認", MB_ICONASTERISK);
    // An accepted dialog may still leave no results, so the list opens only when there is
    // something to show.
    if (!Context().results.empty()) {
        ConnectListDialog list;
        list.DoModal();
    }
}

void MenuScreen::OnConnectCheck() {
    if (!SaveName())
        return;
    if (Context().results.empty()) {
        TMessageBox(u"「結線作成」を行って下さい。", u"エラー", MB_ICONHAND);
        return;
    }
    ConnectListDialog list;
    list.DoModal();
}

void MenuScreen::OnEnd() {
    ProfEndProgram();
}

} // namespace olza::profobs
