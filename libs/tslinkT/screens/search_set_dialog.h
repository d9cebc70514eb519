#pragma once
// SearchSetDialog: the search settings (715, TSLINKDlgExecute 5). Edits record bytes 140-163:
// automatic centring and automatic prism search, and the search window, whose widths are typed
// as ddd.mmss (the window keeps its centre) or set by sighting its two corners
// (SearchRangeDialog, 718).

#include "libs/tslinkT/screens/settings_dialog.h"
#include "libs/tslinkT/screens/ts_input_edit.h"

#include <cstdint>
#include <memory>

// The window by sighting: corner A, then corner B, each taken with "設定" from the instrument's
// current angles.
class SearchRangeDialog : public TsDialog {
public:
    explicit SearchRangeDialog(CWnd* parent = nullptr);
    BOOL OnInitDialog() override;

    int32_t step = 0;
    int32_t a_ha = 0, a_va = 0, b_ha = 0, b_va = 0;

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void paint(HDC dc);
};

// A window's new ends for a width typed as arc-seconds: the centre stays.
void SearchWidthChange(int32_t& start, int32_t& end, int width);
// The ends from two sighted corners: at most half a circle from start to end.
void SearchCorners(int32_t& start, int32_t& end, int a, int b);

class SearchSetDialog : public TsSettingsDialog {
public:
    SearchSetDialog();
    BOOL OnInitDialog() override;
    void OnOK() override;
    SearchRangeDialog* Range() { return m_range.get(); }

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
    void show(int id, bool focused);
    void take(int id);
    void sight();

    TsInputEdit m_h, m_v;
    std::unique_ptr<SearchRangeDialog> m_range;
};
