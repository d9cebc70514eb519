/*
 * Leads from the choice of run to the set-up of a TP. The run screen puts the chosen run into the
 * shared context, and whether the current TP index has an entry in that run decides between the
 * backsight and the method screen. The method screen records the instrument method in the same
 * context before opening the backsight screen.
 */
#include "programs/profobs/run_screens.h"

#include "programs/profobs/context.h"
#include "programs/profobs/profobs_resource.h"
#include "programs/profobs/program.h"
#include "programs/profobs/tp_pickers.h"
#include "programs/profobs/work_record.h"

#include "platform/core/constants.h"
#include "platform/mfc/message_map_macros.h"

#include <cstdio>

namespace olza::profobs {

namespace {

std::u16string Printf(const char* format, int a, int b = 0) {
    // The format may use one number or two, since surplus arguments are ignored. It must be plain
    // ASCII, because each byte is widened to one character.
    char text[64];
    std::snprintf(text, sizeof text, format, a, b);
    return std::u16string(text, text + std::char_traits<char>::length(text));
}

} // namespace

std::u16string ProfTpCounter() {
    const ProfObsContext& c = Context();
    // The index counts from 0: index 2 in a run of 5 shows as 3 of 5.
    return Printf("TP[%3d/%3d]", ProfTpIndex(c) + 1, static_cast<int>(c.Run().tps.size()));
}

void ProfShowTpScreen() {
    const ProfObsContext& c = Context();
    // An index past the stored entries means a TP that is not set up yet, so its method has to be
    // asked first.
    ProfShowScreen(ProfTpIndex(c) < static_cast<int>(c.Run().tps.size()) ? IDD_PROF_TP_BACKSIGHT
                                                                         : IDD_PROF_TP_METHOD);
}

BEGIN_MESSAGE_MAP(RunScreen, ProfScreen)
ON_BN_CLICKED(IDC_PROF_OUTBOUND, OnOutbound)
ON_BN_CLICKED(IDC_PROF_RETURN, OnReturn)
ON_BN_CLICKED(IDC_PROF_B2002, OnEnd)
ON_BN_CLICKED(IDC_PROF_B2006, OnBack)
END_MESSAGE_MAP()

RunScreen::RunScreen() : ProfScreen(IDD_PROF_RUN) {}

BOOL RunScreen::OnInitDialog() {
    ProfScreen::OnInitDialog();
    ProfObsContext& c = Context();
    SetDlgItemText(IDC_PROF_TITLE, c.title.c_str());
    SetCaption(IDC_PROF_OUT_COUNT, Printf("[%3d]", static_cast<int>(c.RunOf(kOutbound).tps.size())) + u"点");
    SetCaption(IDC_PROF_RET_COUNT, Printf("[%3d]", static_cast<int>(c.RunOf(kReturn).tps.size())) + u"点");
    // The return run is current from here on until a button chooses otherwise; leaving by OnEnd or
    // OnBack keeps it.
    c.run = kReturn;
    ShowWindow(SW_SHOWNORMAL);
    return TRUE;
}

void RunScreen::OnOutbound() {
    Context().run = kOutbound;
    ProfShowTpScreen();
}

void RunScreen::OnReturn() {
    ProfObsContext& c = Context();
    c.run = kReturn;
    // Rebuilt on each entry to the return run, so that the marks follow the records stored by
    // then, and before the switch, so that the next screens find the list ready.
    ProfBuildReturnList(c);
    ProfShowTpScreen();
}

void RunScreen::OnEnd() {
    ProfShowScreen(IDD_PROF_MENU);
}

void RunScreen::OnBack() {
    ProfShowScreen(IDD_PROF_METHOD);
}

BEGIN_MESSAGE_MAP(TpMethodScreen, ProfScreen)
ON_BN_CLICKED(IDC_PROF_TS_SETUP, OnTs)
ON_BN_CLICKED(IDC_PROF_LEVEL_SETUP, OnLevel)
ON_BN_CLICKED(IDC_PROF_B2002, OnEnd)
ON_BN_CLICKED(IDC_PROF_B2003, OnSearch)
ON_BN_CLICKED(IDC_PROF_B2005, OnRelease)
END_MESSAGE_MAP()

TpMethodScreen::TpMethodScreen() : ProfScreen(IDD_PROF_TP_METHOD) {}

BOOL TpMethodScreen::OnInitDialog() {
    ProfScreen::OnInitDialog();
    const ProfObsContext& c = Context();
    SetCaption(IDC_PROF_TP_COUNTER, ProfTpCounter());
    ProfTpEntry e;
    ProfGetTp(c, ProfTpIndex(c), &e);
    const bool inserted = e.state == kTpInserted;
    // An inserted TP offers release alone, other TPs offer end and search. The handlers below ask
    // Active for the same buttons before they act.
    SetCaption(IDC_PROF_B2002, inserted ? u"" : u"終了");
    SetCaption(IDC_PROF_B2003, inserted ? u"" : u"検索");
    SetCaption(IDC_PROF_B2005, inserted ? u"解除" : u"");
    ShowWindow(SW_SHOWNORMAL);
    if (c.method == records::kProfLevel)
        GotoDlgCtrl(GetDlgItem(IDC_PROF_LEVEL_SETUP));
    // FALSE keeps the dialog manager from setting its default focus, which would undo the focus
    // given to the level button.
    return FALSE;
}

void TpMethodScreen::OnTs() {
    Context().method = records::kProfTotalStation;
    ProfShowScreen(IDD_PROF_TP_BACKSIGHT);
}

void TpMethodScreen::OnLevel() {
    Context().method = records::kProfLevel;
    ProfShowScreen(IDD_PROF_TP_BACKSIGHT);
}

void TpMethodScreen::OnEnd() {
    if (Active(IDC_PROF_B2002))
        ProfShowScreen(IDD_PROF_RUN);
}

void TpMethodScreen::OnSearch() {
    if (!Active(IDC_PROF_B2003))
        return;
    TpSearchDialog search;
    if (search.DoModal() == IDOK)
        ProfShowTpScreen();
}

void TpMethodScreen::OnRelease() {
    if (!Active(IDC_PROF_B2005))
        return;
    ProfObsContext& c = Context();
    ProfDeleteTp(c, ProfTpIndex(c));
    ProfShowScreen(IDD_PROF_TP_BACKSIGHT);
}

} // namespace olza::profobs
