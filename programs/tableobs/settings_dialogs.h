/*
 * Declares four dialogs on TDialog that the main window builds on the stack and runs through
 * RunSettings. Two of them hold their edit fields as members, because LinkEdit ties those fields
 * to the window's controls.
 */
#pragma once
// The settings and information screens of the "システム" menu: data usage (543), start numbers
// (548), displayed layers (549) and automatic saving (572).

#include "libs/formkit/tdialog.h"
#include "libs/formkit/tedit_number.h"
#include "libs/formkit/tedit_str.h"
#include "programs/tableobs/usage_scale.h"

namespace olza::tableobs {

class DataUsageDialog : public TDialog {
public:
    explicit DataUsageDialog(CWnd* parent);
    BOOL OnInitDialog() override;
};

class StartNumberDialog : public TDialog {
public:
    explicit StartNumberDialog(CWnd* parent);
    BOOL OnInitDialog() override;
    void OnOK() override;

private:
    // Number and name belong together by prefix; start_number_dialog.cpp loads and stores each
    // such pair in one call.
    TEditInt m_tsNo, m_gpsNo, m_mapNo;
    TEditStr m_tsName, m_gpsName, m_mapName;
};

class LayerDisplayDialog : public TDialog {
public:
    explicit LayerDisplayDialog(CWnd* parent);
    BOOL OnInitDialog() override;
    void OnOK() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
};

class AutoSaveDialog : public TDialog {
public:
    explicit AutoSaveDialog(CWnd* parent);
    BOOL OnInitDialog() override;
    void OnOK() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
    TEditInt m_minutes;
};

} // namespace olza::tableobs
