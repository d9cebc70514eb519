/*
 * Draws the two face schematics into their controls and turns the button presses into a choice
 * between a vertical and a slope face. OnButton writes the choice into the stored face definition
 * first and opens the corner screen only once the write has succeeded. The other buttons end the
 * program or go back to the set-up screen.
 */
#include "programs/sweepobs/method_screen.h"

#include "programs/sweepobs/face_pictures.h"
#include "programs/sweepobs/face_work.h"
#include "programs/sweepobs/program.h"
#include "programs/sweepobs/sweepobs_resource.h"

#include "platform/gdi/gdi.h"
#include "platform/mfc/message_map_macros.h"
#include "platform/user/messages.h"

namespace olza::sweepobs {

BEGIN_MESSAGE_MAP(MethodScreen, ModelessScreen)
ON_WM_DRAWITEM()
ON_COMMAND_RANGE(IDC_FACE_END, IDC_FACE_SLOPE, OnButton)
END_MESSAGE_MAP()

MethodScreen::MethodScreen() : ModelessScreen(IDD_FACE_METHOD) {}

BOOL MethodScreen::OnInitDialog() {
    ModelessScreen::OnInitDialog();
    SetText(IDC_FACE_TITLE, FaceWork::Get().part().title);
    m_font.reset(DialogFontOfHeight(GetSafeHwnd(), 16));
    ShowWindow(SW_SHOWNORMAL);
    return TRUE;
}

// The schematics are drawn into their own controls, so that the frame around them stays behind.
void MethodScreen::OnDrawItem(int id, LPDRAWITEMSTRUCT item) {
    if (id != IDC_FACE_VERTICAL_PICTURE && id != IDC_FACE_SLOPE_PICTURE)
        return;
    const RECT area = item->rcItem;
    HWND self = GetSafeHwnd();
    // The dialog is asked for its own background brush so that the picture blends into it; if it
    // returns none, the stock white brush is used.
    auto background = reinterpret_cast<HBRUSH>(::SendMessage(
        self, WM_CTLCOLORDLG, reinterpret_cast<WPARAM>(item->hDC), reinterpret_cast<LPARAM>(self)));
    FillRect(item->hDC, &area, background ? background : static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    if (id == IDC_FACE_VERTICAL_PICTURE)
        DrawVerticalFace(item->hDC, area, m_font.get(), -1);
    else
        DrawSlopeFace(item->hDC, area, m_font.get(), -1);
}

void MethodScreen::OnButton(UINT id) {
    FaceProgram& program = FaceProgram::Get();
    switch (id) {
    case IDC_FACE_END:
        program.RequestEnd();
        return;
    case IDC_FACE_BACK:
        program.ShowFaceScreen(IDD_FACE_SETUP);
        return;
    case IDC_FACE_VERTICAL:
    case IDC_FACE_SLOPE: {
        // A copy of the stored definition is changed, so its other fields keep their values. When
        // StoreDef refuses it, this screen stays open.
        FaceDefRecord def = FaceWork::Get().def();
        def.method = id == IDC_FACE_VERTICAL ? records::kFaceVertical : records::kFaceSlope;
        if (!FaceWork::Get().StoreDef(def))
            return;
        // Argument 1 would start at the last corner. The call closes this screen, so no member may
        // be used after it.
        program.ShowFaceScreen(IDD_FACE_CORNER, 0);
        return;
    }
    default:
        return;
    }
}

} // namespace olza::sweepobs
