#include "programs/alignstake/figure_screen.h"

#include "programs/alignstake/align_program.h"
#include "programs/alignstake/align_route.h"
#include "programs/alignstake/alignstake_resource.h"

#include "programs/stake-common/stake_points.h"

#include "libs/formkit/list_handlers.h"
#include "libs/tslink/tslink.h"
#include "outside/beeper/beeper.h"
#include "outside/resultwin/resultwin.h"
#include "platform/core/format.h"
#include "platform/mfc/message_map_macros.h"
#include "platform/user/styles.h"

#include <cstdlib>
#include <string>

namespace olza::align {

namespace {

constexpr int kInstrumentId = -1, kBacksightId = -2;

// Enters a point at its plan position; false when it has none.
bool EnterPoint(int id, int number) {
    char16_t name[260] = {};
    double x = 0, y = 0;
    if (stake::StakePointNameXY(number, name, &x, &y) != 0)
        return false;
    KakWin_EntPnt(id, number, name, x, y);
    return true;
}

bool EnterStake(const RouteStakeEntry& e) {
    KakWin_SelPntHan(e.record.done != 0 ? 8 : 2);
    if (!EnterPoint(e.record.pointNo, e.record.pointNo))
        return false;
    KakWin_EntPntMem(e.record.pointNo, format(u"%d", e.listIndex).c_str());
    return true;
}

} // namespace

void AlignFigureCreate() {
    AlignFigureDestroy();
    auto& figure = AlignProgramOf().figure;
    figure = std::make_unique<FigureScreen>();
    figure->Create(IDD_ALIGN_FIGURE, nullptr);
}

void AlignFigureDestroy() {
    auto& figure = AlignProgramOf().figure;
    if (figure && figure->GetSafeHwnd() != nullptr)
        figure->DestroyWindow();
    figure.reset();
}

FigureScreen* AlignFigure() {
    return AlignProgramOf().figure.get();
}

void AlignFigureDraw() {
    if (AlignFigure() == nullptr)
        return;
    formkit::ReportsHeld held;
    KakWin_DrwClr();
    KakWin_PntHanTtl(10, u"器械点");
    KakWin_PntHanTtl(11, u"後視点");
    KakWin_PntHanTtl(2, u"測設点");
    KakWin_PntHanTtl(8, u"測設完了点");
    KakWin_SelLinHan(101);
    int lastCentre = 0; // the point of the last centre entry drawn; 0: the chain is broken
    for (const RouteStakeEntry& e : AlignRouteOf().list) {
        const bool centre = e.record.kind <= records::kRouteMiddlePoint;
        if (e.record.pointNo < 1 || stake::StakeHasXY(e.record.pointNo) != 0 || !EnterStake(e)) {
            if (centre)
                lastCentre = 0;
            continue;
        }
        if (lastCentre != 0)
            KakWin_EntLin(lastCentre, e.record.pointNo);
        if (centre)
            lastCentre = e.record.pointNo;
    }
    const AlignProgram& p = AlignProgramOf();
    KakWin_SelPntHan(10);
    EnterPoint(kInstrumentId, p.instrument);
    KakWin_SelPntHan(11);
    EnterPoint(kBacksightId, p.backsight);
    KakWin_Drw(0);
}

void AlignFigureMarkDone(int i) {
    const AlignRoute& route = AlignRouteOf();
    if (AlignFigure() == nullptr || i < 0 || i >= static_cast<int>(route.list.size()))
        return;
    if (EnterStake(route.list[static_cast<size_t>(i)]))
        KakWin_Drw(1);
}

BEGIN_MESSAGE_MAP(FigureScreen, TDialog)
ON_WM_DESTROY()
END_MESSAGE_MAP()

FigureScreen::FigureScreen() : TDialog(IDD_ALIGN_FIGURE) {}

BOOL FigureScreen::OnInitDialog() {
    TDialog::OnInitDialog();
    KakWin_Crt();
    // Sized as it will be shown, over the work area down to the instrument's status bar (which
    // would otherwise cover the figure's lower part and the stakes drawn there), before the
    // figure takes its area; then hidden.
    ShowWindow(SW_SHOWNORMAL);
    RECT area{};
    GetClientRect(&area);
    ShowWindow(SW_HIDE);
    KakWin_LnkRct(GetSafeHwnd(), area.left, area.top, area.right, area.bottom, IDC_AFIG_PICK);
    KakWin_Dsp(1);
    return TRUE;
}

void FigureScreen::ShowOver(CWnd* owner) {
    m_owner = owner;
    TSLINKCommandEnable(0);
    ShowWindow(SW_SHOWNORMAL);
}

void FigureScreen::Release(CWnd* owner) {
    if (m_owner != owner)
        return;
    m_owner = nullptr;
    if (IsWindowVisible())
        OnCancel();
}

BOOL FigureScreen::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (LOWORD(wParam) != IDC_AFIG_PICK)
        return TDialog::OnCommand(wParam, lParam);
    // The instrument and backsight points, and a memo that names no stake, do nothing.
    const int id = static_cast<int>(lParam);
    WCHAR memo[32] = {};
    if (id <= 0 || KakWin_GetPntMem(id, memo, 32) != 0 || memo[0] == 0)
        return TRUE;
    std::string digits;
    for (const WCHAR* c = memo; *c != 0; ++c) {
        if (*c < u'0' || *c > u'9')
            return TRUE;
        digits += static_cast<char>(*c);
    }
    AlignRoute& route = AlignRouteOf();
    const long index = std::strtol(digits.c_str(), nullptr, 10);
    if (digits.size() > 9 || index >= static_cast<long>(route.list.size()))
        return TRUE;
    const RouteStakeEntry& e = route.list[static_cast<size_t>(index)];
    const int group = AlignGroupOfKind(e.record.kind);
    if (group < 0)
        return TRUE;
    route.current = AlignSelection{e.station, group, e.groupIndex};
    SoundBeep(1, 0);
    if (m_owner != nullptr)
        m_owner->PostMessage(WM_USER + 1, 0, 0);
    OnCancel();
    return TRUE;
}

void FigureScreen::OnCancel() {
    TDialog::ShowWindow(SW_HIDE);
    TSLINKCommandEnable(1);
    // The figure has no parent: hidden, it would leave no screen active, and the selection
    // would not take the next tap.
    if (m_owner != nullptr && m_owner->GetSafeHwnd() != nullptr)
        ::SetActiveWindow(m_owner->GetSafeHwnd());
}

void FigureScreen::OnDestroy() {
    KakWin_Del();
    TDialog::OnDestroy();
}

} // namespace olza::align
