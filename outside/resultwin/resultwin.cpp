/*
 * Exports a C interface over a single process-wide Figure. KakWin_Crt has to come first: without a
 * figure the other calls do nothing, or return -1 or null. KakWin_Lnk then gives the figure its
 * place on a screen. Entries go into the plan model under caller-chosen ids, and adding or
 * removing them ends in Changed(), which redraws only if KakWin_DrwFlg turned that on; otherwise
 * they wait for KakWin_Drw.
 */
#include "outside/resultwin/resultwin.h"

#include "outside/resultwin/figure_window.h"

#include "platform/core/constants.h"
#include "platform/user/position.h"

#include <algorithm>
#include <memory>

using olza::resultwin::Figure;

namespace {

std::unique_ptr<Figure>& TheFigure() {
    static std::unique_ptr<Figure> figure;
    return figure;
}

Figure* Current() {
    return TheFigure().get();
}

} // namespace

Figure* olza::resultwin::CurrentFigure() {
    return Current();
}

extern "C" {

int KakWin_Crt(void) {
    // Figure has no destructor of its own, so replacing the pointer alone would not run Destroy().
    // The new figure starts from defaults, so KakWin_SetBtn and KakWin_DrwFlg settings have to be
    // made again.
    KakWin_Del();
    TheFigure() = std::make_unique<Figure>();
    return 0;
}

void KakWin_Del(void) {
    if (Figure* f = Current())
        f->Destroy();
    TheFigure().reset();
}

int KakWin_Lnk(HWND screen, int areaCtrlId, int pickCmd, int style) {
    Figure* f = Current();
    // 1024 with a pick command asks for a figure to pick points from: its points are told by
    // their numbers, whatever buttons KakWin_SetBtn leaves it.
    if (pickCmd != 0 && (style & KAKWIN_OWN_BUTTONS))
        style |= KAKWIN_SHOW_NUMBERS;
    // Runs after the numbering test, so that test sees the caller's own bit. With a pickCmd, style
    // 0x400 and KakWin_SetBtn(0), the style becomes 0x500 and then 0x100.
    if (f && f->ownButtons >= 0)
        style = f->ownButtons != 0 ? style | KAKWIN_OWN_BUTTONS : style & ~KAKWIN_OWN_BUTTONS;
    if (!f || !f->Link(screen, areaCtrlId, style))
        return -1;
    // Stored only once linking succeeds; a failed call leaves the earlier pick command in place.
    f->pickCmd = pickCmd;
    return 0;
}

void KakWin_SetBtn(int on) {
    if (Figure* f = Current())
        f->ownButtons = on != 0 ? 1 : 0;
}

HWND KakWin_Wnd(void) {
    Figure* f = Current();
    return f ? f->window : nullptr;
}

void KakWin_Dsp(int show) {
    if (Figure* f = Current(); f && f->window)
        ShowWindow(f->window, show ? SW_SHOW : SW_HIDE);
}

void KakWin_PntHanTtl(int kind, const WCHAR* title) {
    if (Figure* f = Current()) {
        // Both models get the title, so it is there whichever view is shown. Nothing is redrawn
        // here.
        f->model.SetTitle(kind, title ? title : u"");
        f->model3.SetTitle(kind, title ? title : u"");
    }
}

void KakWin_SelPntHan(int kind) {
    if (Figure* f = Current())
        f->model.SelectPointKind(kind);
}

void KakWin_SelLinHan(int kind) {
    if (Figure* f = Current())
        f->model.SelectLineKind(kind);
}

int KakWin_EntPnt(int id, int shownNo, const WCHAR* name, double v1, double v2) {
    Figure* f = Current();
    if (!f)
        return -1;
    f->model.EnterPoint(id, shownNo, name ? name : u"", v1, v2);
    f->Changed();
    return 0;
}

int KakWin_EntLin(int idA, int idB) {
    Figure* f = Current();
    if (!f || !f->model.EnterLine(idA, idB))
        return -1;
    f->Changed();
    return 0;
}

int KakWin_DelEntPnt(int id, int, int, int) {
    Figure* f = Current();
    if (!f || !f->model.RemovePoint(id))
        return -1;
    f->Changed();
    return 0;
}

int KakWin_GetPntCrd(int id, double* v1, double* v2) {
    Figure* f = Current();
    const olza::resultwin::Point* p = f ? f->model.Find(id) : nullptr;
    if (!p)
        return -1;
    // Either out may be null and is then skipped, so a call with both null just tests whether the
    // point is entered.
    if (v1)
        *v1 = p->v1;
    if (v2)
        *v2 = p->v2;
    return 0;
}

int KakWin_EntPntMem(int id, const WCHAR* memo) {
    Figure* f = Current();
    return f && f->model.SetMemo(id, memo ? memo : u"") ? 0 : -1;
}

int KakWin_GetPntMem(int id, WCHAR* text, int size) {
    Figure* f = Current();
    const olza::resultwin::Point* p = f ? f->model.Find(id) : nullptr;
    if (!p || !text || size <= 0)
        return -1;
    // One unit is kept for the terminator: size 4 with a ten-unit memo copies three and ends at
    // text[3]. The check above keeps size - 1 from going negative before the cast.
    const size_t n = std::min(p->memo.size(), static_cast<size_t>(size - 1));
    std::copy_n(p->memo.begin(), n, text);
    text[n] = 0;
    return 0;
}

void KakWin_DrwClr(void) {
    if (Figure* f = Current()) {
        f->model.Clear();
        f->Changed();
    }
}

void KakWin_Drw(int mode) {
    if (Figure* f = Current())
        f->Draw(mode);
}

void KakWin_DrwFlg(int on) {
    // Turning this on draws nothing by itself; earlier entries wait for the next change or
    // KakWin_Drw.
    if (Figure* f = Current())
        f->autoRedraw = on != 0;
}

} // extern "C"
