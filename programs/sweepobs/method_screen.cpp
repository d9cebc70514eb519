#include "programs/sweepobs/method_screen.h"

#include "programs/sweepobs/face_pictures.h"
#include "programs/sweepobs/face_work.h"
#include "programs/sweepobs/program.h"
#include "programs/sweepobs/sweepobs_resource.h"

#include "platform/mfc/message_map_macros.h"
#include "platform/user/paint.h"

namespace olza::sweepobs {

BEGIN_MESSAGE_MAP(MethodScreen, ModelessScreen)
ON_WM_PAINT()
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

void MethodScreen::OnPaint() {
    PAINTSTRUCT ps{};
    HDC dc = ::BeginPaint(GetSafeHwnd(), &ps);
    const RECT vertical = ControlRect(IDC_FACE_VERTICAL_PICTURE), slope = ControlRect(IDC_FACE_SLOPE_PICTURE);
    PaintOffScreen(GetSafeHwnd(), dc, [&](HDC canvas) {
        DrawVerticalFace(canvas, vertical, m_font.get(), -1);
        DrawSlopeFace(canvas, slope, m_font.get(), -1);
    });
    ::EndPaint(GetSafeHwnd(), &ps);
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
        FaceDefRecord def = FaceWork::Get().def();
        def.method = id == IDC_FACE_VERTICAL ? records::kFaceVertical : records::kFaceSlope;
        if (!FaceWork::Get().StoreDef(def))
            return;
        program.ShowFaceScreen(IDD_FACE_CORNER, 0);
        return;
    }
    default:
        return;
    }
}

} // namespace olza::sweepobs
