#pragma once
// The owner-drawn option buttons of the tool column: a bevel of their own, a face that shows
// the library's current value, and a click that opens the library's chooser.

#include "photonote/dpi_scale.h"

#include "platform/mfc/button.h"

class CToolButtonBase : public CButton {
    DECLARE_DYNAMIC(CToolButtonBase)
public:
    // Invalidates the whole button without erasing.
    virtual void Redraw();
    // The face inside the bevel; the base fills it with the face colour.
    virtual void DrawFace(HDC dc, UINT state, const RECT& face);

    void DrawItem(LPDRAWITEMSTRUCT item) override;
    // A quick second tap arrives as a double click: it is pressed again instead.
    BOOL PreTranslateMessage(MSG* msg) override;

protected:
    void PreSubclassWindow() override;
    // Opens a chooser under the button; a chosen value goes to the setter and the button
    // redraws. The value, or negative when nothing was chosen.
    int choose(int (*chooser)(int, int, int, int), int (*setter)(int));
    // The face moved right and down by s(2) while pressed.
    RECT pressed_face(UINT state, const RECT& face) const;

    memotool::Dpi m_dpi = memotool::Dpi::of_screen();
};

class CColorButton : public CToolButtonBase {
    DECLARE_DYNAMIC(CColorButton)
public:
    void DrawFace(HDC dc, UINT state, const RECT& face) override;

protected:
    void OnClicked();
    DECLARE_MESSAGE_MAP()
};

class CLineButton : public CToolButtonBase {
    DECLARE_DYNAMIC(CLineButton)
public:
    void DrawFace(HDC dc, UINT state, const RECT& face) override;

protected:
    void OnClicked();
    DECLARE_MESSAGE_MAP()
};

class CEraseButton : public CToolButtonBase {
    DECLARE_DYNAMIC(CEraseButton)
public:
    void DrawFace(HDC dc, UINT state, const RECT& face) override;

protected:
    void OnClicked();
    DECLARE_MESSAGE_MAP()
};

class CStampButton : public CToolButtonBase {
    DECLARE_DYNAMIC(CStampButton)
public:
    void DrawFace(HDC dc, UINT state, const RECT& face) override;

protected:
    void OnClicked();
    DECLARE_MESSAGE_MAP()
};

class CStampSizeButton : public CToolButtonBase {
    DECLARE_DYNAMIC(CStampSizeButton)
public:
    void DrawFace(HDC dc, UINT state, const RECT& face) override;

protected:
    void OnClicked();
    DECLARE_MESSAGE_MAP()
};

class CClearButton : public CToolButtonBase {
    DECLARE_DYNAMIC(CClearButton)
public:
    void DrawFace(HDC dc, UINT state, const RECT& face) override;

protected:
    void OnClicked();
    DECLARE_MESSAGE_MAP()
};

namespace memotool {
// The face colour of the tool column and the buttons.
inline constexpr COLORREF kFaceColour = RGB(236, 233, 216);
} // namespace memotool
