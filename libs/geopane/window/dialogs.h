/*
 * Declares two modal dialogs whose results count only after DoModal returns IDOK.
 * DisplaySettingsDialog writes through references into its caller's variables, while AngleDialog
 * keeps its own copy, which the caller fetches with rotation().
 */
#pragma once
// The map window's two small dialogs: display settings (template 443) and rotation (444).

#include "libs/formkit/tdialog.h"
#include "libs/geopane/window/painter.h"
#include "libs/geopane/window/visible.h"

namespace geopane {

class GEOPANE_VISIBLE DisplaySettingsDialog : public TDialog {
public:
    static constexpr UINT kTemplate = 443;
    DisplaySettingsDialog(CWnd* parent, MapDisplaySettings& settings, COLORREF& background);
    ~DisplaySettingsDialog() override;
    BOOL OnInitDialog() override;
    void OnOK() override;

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void set_colour(COLORREF c);

    // Both references must outlive the dialog, since OnOK writes through them.
    MapDisplaySettings& m_settings;
    COLORREF& m_background;
    COLORREF m_colour = 0;
    // Owned by the dialog and null until OnInitDialog; set_colour replaces it together with
    // m_colour.
    HBRUSH m_brush = nullptr;
};

class GEOPANE_VISIBLE AngleDialog : public TDialog {
public:
    static constexpr UINT kTemplate = 444;
    AngleDialog(CWnd* parent, int32_t rotation);
    BOOL OnInitDialog() override;
    void OnOK() override;
    int32_t rotation() const { return m_rotation; }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void show_position();
    int32_t m_rotation;
};

} // namespace geopane
