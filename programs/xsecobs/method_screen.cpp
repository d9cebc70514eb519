#include "programs/xsecobs/method_screen.h"

#include "programs/xsecobs/program.h"
#include "programs/xsecobs/search_screens.h"
#include "programs/xsecobs/xsecobs_resource.h"

#include "libs/tslink/tslink.h"
#include "platform/core/format.h"
#include "platform/mfc/message_map_macros.h"
#include "platform/user/controls/button.h"

namespace olza::xsecobs {

BEGIN_MESSAGE_MAP(MethodScreen, XsecScreen)
ON_BN_CLICKED(IDC_XSEC_TS_DIRECT, OnTsDirect)
ON_BN_CLICKED(IDC_XSEC_TS_INDIRECT, OnTsIndirect)
ON_BN_CLICKED(IDC_XSEC_LEVEL_SETUP, OnLevel)
ON_BN_CLICKED(IDC_XSEC_B1112, OnEnd)
ON_BN_CLICKED(IDC_XSEC_B1113, OnSearch)
END_MESSAGE_MAP()

MethodScreen::MethodScreen() : XsecScreen(IDD_XSEC_METHOD) {}

BOOL MethodScreen::OnInitDialog() {
    XsecScreen::OnInitDialog();
    SetCaption(IDC_XSEC_TITLE, Program().title);
    WriteCounter();
    ShowWindow(SW_SHOWNORMAL);
    return TRUE;
}

void MethodScreen::WriteCounter() {
    const XsecWork& w = Program().work;
    SetCaption(IDC_XSEC_COUNTER, format(u"TP[%3d/%3d]", w.current() + 1, w.SetupCount()));
}

void MethodScreen::Choose(int method) {
    TSLINKStopDist();
    Program().work.SetSetupMethod(static_cast<uint8_t>(method));
    XsecShowScreen(IDD_XSEC_SETUP);
}

void MethodScreen::OnEnd() {
    TSLINKStopDist();
    XsecShowScreen(IDD_XSEC_MENU);
}

void MethodScreen::OnSearch() {
    TSLINKStopDist();
    XsecWork& w = Program().work;
    int chosen = w.current();
    if (!RunTpSearch(this, &chosen))
        return;
    w.SetCurrent(chosen);
    if (w.current() < w.SetupCount())
        XsecShowScreen(IDD_XSEC_SETUP);
    else
        WriteCounter();
}

} // namespace olza::xsecobs
