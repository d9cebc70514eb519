#pragma once
// TrgtDialog: the target details screen (712, TSLINKDlgExecute 2). Edits the reflector block
// (prism constants of target 1 and of the non-prism target 2, target ID) and the target block
// (target code = type and tracking, the aiming-off flag at 192 and the lowered-sensitivity flag
// at 252). The target type fixes the constant of the active targets; the prism list offers the
// surveyor's own prisms and opens their editor.

#include "libs/tslinkT/screens/settings_dialog.h"
#include "libs/tslinkT/screens/ts_input_edit.h"

class TrgtDialog : public TsSettingsDialog {
public:
    TrgtDialog();
    BOOL OnInitDialog() override;
    void OnOK() override;
    int Image() const { return m_image; }

    // The target type of a stored target code (0 custom, 1 to 3 the active targets).
    static int TypeOfCode(int code);

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    int type() const;
    void apply_type(bool changed);
    void fill_ids();
    void update_picture();
    void show_constant(int id);
    void take_constant(int id);
    void open_prism_list();
    void prism_chosen();
    void check_instrument(int type, int tracking, int id);
    void paint_picture(HDC dc, const RECT& r) const;

    TsInputEdit m_pc1, m_pc2;
    int m_image = -1;
    size_t m_prisms = 0; // entries in the prism drop-down before "一覧編集.."
    std::vector<int32_t> m_prism_constants;
};
