#pragma once
// Dialog 131: the map points of a calculation picked in order (A, B, C, D), with a prompt per
// step, "1点戻る" and the temporary base lines drawn between the picks.

#include "libs/formkit/tdialog.h"
#include "libs/geopane/geopane.h"

namespace olza::plot {

class PlotPickDialog : public TDialog {
public:
    explicit PlotPickDialog(CWnd* owner);
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnOK() override {}
    void OnCancel() override;

    // The picks dropped, title and count by the current mode, index 0.
    void Reset();
    // Four-point mode: A, B and their line stay, C and D are asked again; else a plain reset.
    void KeepFirstLine();
    // Shown with the map's picks armed.
    void Open();

    int count() const { return m_count; }
    int index() const { return m_index; }

protected:
    void OnActivate(UINT state, CWnd* other, BOOL minimised);
    void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    void Pick();
    void Back();
    void Prompt();
    void DrawLine(MapElementId* element, MapElementId from, MapElementId to);
    static void DeleteLine(MapElementId* element);

    int m_count = 4;
    int m_index = 0;
    MapElementId m_firstLine = 0;
    MapElementId m_secondLine = 0;
    bool m_shrunk = false;
};

} // namespace olza::plot
