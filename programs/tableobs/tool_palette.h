#pragma once
// The four tool windows of the main window's button column: grids of owner-drawn buttons that
// forward a press to the main window as its WM_COMMAND and hide; they hide as well when they lose
// activation. The command and check windows draw a picture and a label, the pen window the 32
// pen colours, the layer window the 16 layers.

#include "libs/formkit/tdialog.h"
#include "platform/mfc/gdi_objects.h"
#include "platform/mfc/image_list.h"

#include <array>
#include <string>
#include <vector>

namespace olza::tableobs {

struct PaletteShape {
    int clientWidth, clientHeight;
    int columns, rows;
    int buttonWidth, buttonHeight;
    int firstId;
    bool bold; // labels in weight 700
};

class ToolPalette : public TDialog {
public:
    ToolPalette(UINT templateId, const PaletteShape& shape, CWnd* owner);
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnOK() override {}
    void OnCancel() override { ShowWindow(SW_HIDE); }

    // At (x, y), each clamped to 0 and to where the window still fits in the work area.
    void Open(int x, int y);
    POINT Greatest() const { return m_greatest; }

protected:
    virtual std::u16string Label(int index) const = 0;
    virtual bool Enabled(int) const { return true; }
    // The content of button `index` into dc, whose whole rectangle is r.
    virtual void DrawButton(HDC dc, const RECT& r, int index, bool pressed) = 0;
    void DrawCentred(HDC dc, RECT r, int index, COLORREF face, COLORREF text, UINT align);
    CFont& LabelFont() { return m_font; }
    const PaletteShape& Shape() const { return m_shape; }

    void OnActivate(UINT state, CWnd* other, BOOL minimised);
    void OnDrawItem(int id, LPDRAWITEMSTRUCT item);
    DECLARE_MESSAGE_MAP()

private:
    PaletteShape m_shape;
    CWnd* m_owner;
    CFont m_font;
    POINT m_greatest{};
};

// 559 and 560: a picture from the window's strip and a label on the light face.
class PicturePalette : public ToolPalette {
public:
    PicturePalette(UINT templateId, const PaletteShape& shape, UINT bitmapId,
                   std::vector<std::u16string> labels, CWnd* owner);
    BOOL OnInitDialog() override;

protected:
    std::u16string Label(int index) const override { return m_labels[static_cast<size_t>(index)]; }
    bool Enabled(int index) const override { return !m_labels[static_cast<size_t>(index)].empty(); }
    void DrawButton(HDC dc, const RECT& r, int index, bool pressed) override;

private:
    UINT m_bitmapId;
    std::vector<std::u16string> m_labels;
    CImageList m_images;
};

// 561: the pen colours, "1" to "32" on each colour in its readable text colour.
class PenPalette : public ToolPalette {
public:
    explicit PenPalette(CWnd* owner);

protected:
    std::u16string Label(int index) const override;
    void DrawButton(HDC dc, const RECT& r, int index, bool pressed) override;
};

// 562: the layers, "1" to "16" in black on white.
class LayerPalette : public ToolPalette {
public:
    explicit LayerPalette(CWnd* owner);

protected:
    std::u16string Label(int index) const override;
    void DrawButton(HDC dc, const RECT& r, int index, bool pressed) override;
};

std::unique_ptr<ToolPalette> make_command_palette(CWnd* owner);
std::unique_ptr<ToolPalette> make_check_palette(CWnd* owner);

// The face colour of the picture palettes, also their pictures' transparent colour.
inline constexpr COLORREF kPaletteFace = RGB(216, 243, 250);

} // namespace olza::tableobs
