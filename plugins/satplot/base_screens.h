#pragma once
// Dialogs 655 (the known point on which VRS places its reference point) and 656 (the RTK base
// station: the known point sent to the receiver after its antenna is confirmed).

#include "plugins/satplot/known_point_form.h"

namespace olza::satplot {

inline constexpr UINT WM_BASESTEP = 2025;

class KnownPointDialog : public KnownPointForm {
public:
    explicit KnownPointDialog(CWnd* owner);
    void OnOK() override;
    void OnCancel() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void Refresh();

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void SinglePoint();
};

class BaseSetupDialog : public KnownPointForm {
public:
    explicit BaseSetupDialog(CWnd* owner);
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void Refresh();
    // Waiting for the receiver's answer to the base sent (the screen and the host disabled).
    bool Waiting() const { return m_waiting; }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void Notified(WPARAM code);
    void AntennaConfirmed();
    void Transfer();
    void Resume();

    bool m_singleRequest = false;
    bool m_waiting = false;
};

} // namespace olza::satplot
