/*
 * Runs the program's main screen, which owns the route for as long as it lives: the constructor
 * loads it, the method screens and the figure work on it by reference, and the destructor frees
 * it. Choosing a method first stores name and pitch, then runs that method's screen, whose result
 * decides whether the main screen stays open.
 */
#include "programs/routecalc/main_dialog.h"

#include "programs/routecalc/figure_dialog.h"
#include "programs/routecalc/ipang_screens.h"
#include "programs/routecalc/ipxy_screens.h"
#include "programs/routecalc/kata_screens.h"
#include "programs/routecalc/route_calc.h"
#include "programs/routecalc/routecalc_resource.h"
#include "programs/routecalc/yoso_screen.h"

#include "platform/core/constants.h"
#include "platform/mfc/message_map_macros.h"

namespace olza::routecalc {

// The range works only while the IDs of the angle and one-sided buttons lie between those of the
// first and last method.
BEGIN_MESSAGE_MAP(RouteMainDialog, TDialog)
ON_COMMAND_RANGE(IDC_METHOD_IPXY, IDC_METHOD_YOSO, OnMethod)
ON_BN_CLICKED(IDC_CMD1, OnEnd)
ON_BN_CLICKED(IDC_CMD3, OnNameConditions)
ON_BN_CLICKED(IDC_CMD5, OnFigure)
END_MESSAGE_MAP()

RouteMainDialog::RouteMainDialog(int programNo, const std::u16string& title, int workRecord)
    : TDialog(IDD_ROUTE_MAIN), m_title(title) {
    // Loaded before the window exists, because OnInitDialog takes the name, the pitch and the
    // method from the route.
    m_route.Load(programNo, title, workRecord);
}

RouteMainDialog::~RouteMainDialog() {
    m_route.Free();
}

BOOL RouteMainDialog::OnInitDialog() {
    TDialog::OnInitDialog();
    SetDlgItemText(IDC_TITLE, m_title.c_str());
    LinkEdit(m_name, IDC_ROUTE_NAME, m_route.GetRouteName().c_str(), 12);
    LinkEdit(m_pitch, IDC_PITCH, m_route.GetHeader().pitch, 1, 100, 3);
    EnableMethods();
    ShowWindow(SW_SHOWNORMAL);
    return TRUE;
}

void RouteMainDialog::EnableMethods() {
    const int method = m_route.GetHeader().method;
    // Method 0 means none is fixed yet and leaves all buttons enabled. Once the header holds
    // kMethodKata, for example, the two IP buttons are disabled and the one-sided and YOSO buttons
    // remain.
    GetDlgItem(IDC_METHOD_IPXY)->EnableWindow(method == 0 || method == records::kMethodIpXy);
    GetDlgItem(IDC_METHOD_IPANG)->EnableWindow(method == 0 || method == records::kMethodIpAng);
    GetDlgItem(IDC_METHOD_KATA)->EnableWindow(method == 0 || method == records::kMethodKata);
    GetDlgItem(IDC_METHOD_YOSO)->EnableWindow(TRUE);
}

void RouteMainDialog::OnMethod(UINT id) {
    const CString name = m_name.GetVal();
    // The name goes into the route before the header is saved and before the pitch is tested, so
    // it is kept there even when an empty pitch ends the call.
    m_route.SetRouteName(name.GetString());
    if (m_pitch.IsNull()) {
        TMessageBox(u"ｽﾃｰｼｮﾝﾋﾟｯﾁを入力\nしてください。", u"入力エラー", MB_ICONHAND);
        m_pitch.SetFocus();
        return;
    }
    // A refused header would leave the method screen writing into a work record that is not
    // there: the write error is shown and the main screen stays.
    if (m_route.SaveHeader(m_route.GetHeader().method, m_pitch.GetVal()) != 0) {
        TMessageBox(u"データを書き込む事ができませんでした。\n本機のメモリ残量を確認してください。",
                    u"書き込みエラー", MB_ICONHAND);
        return;
    }
    // A result of 1 returns to this screen, where the buttons are set again because the header's
    // method may have changed meanwhile. Any other result, a failed DoModal included, closes the
    // main screen too.
    if (RunMethod(id) == 1)
        EnableMethods();
    else
        EndDialog(2);
}

int RouteMainDialog::RunMethod(UINT id) {
    switch (id) {
    case IDC_METHOD_IPXY: {
        IpXyStartDialog screen(m_route);
        return static_cast<int>(screen.DoModal());
    }
    case IDC_METHOD_IPANG: {
        IpAngStartDialog screen(m_route);
        return static_cast<int>(screen.DoModal());
    }
    case IDC_METHOD_KATA: {
        KataStartDialog screen(m_route);
        return static_cast<int>(screen.DoModal());
    }
    // Every ID of the message range without a case of its own lands here, the YOSO button among
    // them.
    default: {
        YosoElemDialog screen(m_route);
        return static_cast<int>(screen.DoModal());
    }
    }
}

void RouteMainDialog::OnEnd() {
    EndDialog(2);
}

void RouteMainDialog::OnNameConditions() {
    PointNameConditions(m_route, GetSafeHwnd());
}

void RouteMainDialog::OnFigure() {
    RouteFigureDialog figure(m_route);
    figure.DoModal();
}

} // namespace olza::routecalc
