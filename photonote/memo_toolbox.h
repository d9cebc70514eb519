#pragma once
// The tool box: a picture of 2 columns × 4 cells (undo, pencil, eraser, stamp; redo, line, curve,
// second curve). A press picks a tool or undoes or redoes; the highlight follows the press and
// goes back to the library's current tool on release.

#include "platform/gdi/gdi_raii.h"
#include "platform/mfc/static_control.h"

class CMemoToolBox : public CStatic {
    DECLARE_DYNAMIC(CMemoToolBox)
public:
    CMemoToolBox() = default;
    // Highlights the cell of the library's current tool (none when it has none).
    void Synchronize();
    int current_cell() const { return m_current; }
    int cell_width() const { return m_cell_width; }
    int cell_height() const { return m_cell_height; }

    // The tool of a cell, -1 for undo, redo and cells outside the box; and back.
    static int tool_of_cell(int cell);
    static int cell_of_tool(int tool);

protected:
    void PreSubclassWindow() override;
    void OnLButtonDown(UINT flags, CPoint point);
    void OnLButtonUp(UINT flags, CPoint point);
    DECLARE_MESSAGE_MAP()

private:
    void select(int cell);
    void copy_cell(int cell, HBITMAP from);

    olza::GdiObject<HBITMAP> m_normal;
    olza::GdiObject<HBITMAP> m_highlighted;
    olza::GdiObject<HBITMAP> m_shown;
    int m_current = -1;
    int m_cell_width = 1;
    int m_cell_height = 1;
};
