#pragma once
// The image memo window: the editing area on the left, the tool column on the right (tool box,
// option buttons, "保存"); all drawing is the library's.

#include "photonote/memo_layout.h"
#include "photonote/memo_toolbox.h"
#include "photonote/resource.h"
#include "photonote/tool_buttons.h"

#include "platform/gdi/gdi_raii.h"
#include "platform/mfc/dialog.h"

#include <string>

class CMemoDlg : public CDialog {
public:
    CMemoDlg(std::u16string background, std::u16string save_path);

    // Whether the library could not start editing (the program then ends with 2).
    bool start_failed() const { return m_start_failed; }
    bool stamp_settings_loaded() const { return m_stamp_loaded; }
    const memotool::MemoLayout& layout() const { return m_layout; }

    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* msg) override;

protected:
    void OnCancel() override;
    void OnOK() override;
    void OnPaint();
    void OnClose();
    void OnSave();
    LRESULT OnTool(WPARAM tool, LPARAM);
    LRESULT OnRedrawOptions(WPARAM, LPARAM);
    DECLARE_MESSAGE_MAP()

private:
    void lay_out();
    void redraw_options();
    void show(CWnd& button, bool visible);

    std::u16string m_background;
    std::u16string m_save_path;
    bool m_start_failed = false;
    bool m_stamp_loaded = false;
    memotool::MemoLayout m_layout;
    olza::GdiObject<HBRUSH> m_column_brush;

    CMemoToolBox m_toolbox;
    CColorButton m_colour;
    CLineButton m_line;
    CClearButton m_clear;
    CEraseButton m_erase;
    CStampButton m_stamp;
    CStampSizeButton m_stamp_size;
};
