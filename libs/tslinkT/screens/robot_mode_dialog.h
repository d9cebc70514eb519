#pragma once
// RobotModeDialog: the switch to robot (remote) mode (709). "自動視準/サーチ設定" opens the search
// settings; "ロボット（遠隔操作）モード開始" asks for the power-off confirmation (PowerOffDialog,
// 719) and, once confirmed, greys itself and posts WM_INSTPOWERDLG to the status bar, which
// closes it with OK and suspends the data collector for the remote work.

#include "libs/tslinkT/screens/ts_dialog.h"

#include <memory>

class PowerOffDialog : public TsDialog {
public:
    explicit PowerOffDialog(CWnd* parent = nullptr);
    BOOL OnInitDialog() override;
};

class RobotModeDialog : public TsDialog {
public:
    RobotModeDialog();
    BOOL OnInitDialog() override;
    // The status bar's close after the confirmation: the notice too, if still open.
    void CloseConfirmed();

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    std::unique_ptr<PowerOffDialog> m_power_off;
};
