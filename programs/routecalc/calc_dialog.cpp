/*
 * Drives one recalculation with two one-shot timers. The constructor loads the route, OnInitDialog
 * fills in the texts and starts the first timer, and OnTimer calculates, reports and starts the
 * second, which closes the dialog. The route belongs to the dialog and is freed in its destructor.
 * MethodName and CalcMessage hold no state, and the element screens use CalcMessage as well.
 */
#include "programs/routecalc/calc_dialog.h"

#include "programs/routecalc/route_calc.h"
#include "programs/routecalc/routecalc_resource.h"

#include "platform/core/constants.h"
#include "platform/mfc/message_map_macros.h"

namespace olza::routecalc {

namespace {
constexpr UINT_PTR kRunTimer = 1;
constexpr UINT_PTR kCloseTimer = 2;
constexpr UINT kTick = 10;
} // namespace

const char16_t* MethodName(int method) {
    switch (method) {
    case records::kMethodIpAng:
        return u"IP法設置(角度・距離)";
    case records::kMethodKata:
        return u"片押法設置";
    case records::kMethodElem:
        return u"要素法設置";
    default:
        // A number that matches no other method is shown as the coordinate method.
        return u"IP法設置(座標)";
    }
}

const char16_t* CalcMessage(int method, int result) {
    if (method < records::kMethodIpXy || method > records::kMethodKata)
        return nullptr;
    switch (result) {
    case kCalcNoBp:
        return u"BP点座標が存在しません。";
    case kCalcNoIp:
        // Only the coordinate method looks IPs and EP up in the coordinate list, so only it has a
        // text for a missing one.
        return method == records::kMethodIpXy ? u"IP点座標が存在しません。" : nullptr;
    case kCalcNoEp:
        return method == records::kMethodIpXy ? u"EP点座標が存在しません。" : nullptr;
    // The failures the calculation adds are reported too, so that a failed calculation never
    // passes for a finished one.
    case kCalcNotRegistered:
        return u"座標を登録できませんでした。";
    case kCalcTooManyPoints:
        return u"主要点が500点を超えます。";
    case kCalcCurveRefused:
        return u"計算できない曲線があります。";
    case kCalcNotStored:
        return u"データを書き込む事ができませんでした。\n本機のメモリ残量を確認してください。";
    default:
        return nullptr;
    }
}

BEGIN_MESSAGE_MAP(RouteCalcDialog, TDialog)
ON_WM_TIMER()
END_MESSAGE_MAP()

RouteCalcDialog::RouteCalcDialog(int programNo, const std::u16string& text, int workRecord)
    : TDialog(IDD_ROUTE_CALC), m_text(text) {
    m_route.Load(programNo, text, workRecord);
}

RouteCalcDialog::~RouteCalcDialog() {
    m_route.Free();
}

BOOL RouteCalcDialog::OnInitDialog() {
    TDialog::OnInitDialog();
    SetWindowText(m_text.c_str());
    SetDlgItemText(IDC_CALC_ROUTE, m_route.GetRouteName().c_str());
    SetDlgItemText(IDC_CALC_METHOD, MethodName(m_route.GetHeader().method));
    // Calculating from a timer lets the dialog finish opening first; a calculation started here
    // would hold up its display.
    SetTimer(kRunTimer, kTick, nullptr);
    ShowWindow(SW_SHOW);
    return TRUE;
}

void RouteCalcDialog::OnTimer(UINT_PTR id) {
    // A Windows timer repeats until it is killed. The message box in Report runs its own message
    // loop, so a timer left running could start the calculation again underneath it.
    KillTimer(id);
    if (id == kRunTimer) {
        m_result = Calculate(m_route);
        Report(m_result);
        // Started only after Report returns, so the dialog cannot close while the message is still
        // up.
        SetTimer(kCloseTimer, kTick, nullptr);
    } else if (id == kCloseTimer) {
        // The end code is 1 after a failed calculation too; CalcResult tells the two apart.
        EndDialog(1);
    }
}

void RouteCalcDialog::Report(int result) {
    if (const char16_t* text = CalcMessage(m_route.GetHeader().method, result))
        TMessageBox(text, u"座標エラー", MB_ICONHAND);
}

void RouteCalcDialog::OnCancel() {
    // Either timer may be the pending one, depending on whether the calculation has run.
    KillTimer(kRunTimer);
    KillTimer(kCloseTimer);
    EndDialog(2);
}

} // namespace olza::routecalc
