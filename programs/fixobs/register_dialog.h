#pragma once
// The registration progress (150): one check point per timer tick, either recomputing the
// observed coordinates from the stored observations (mode 4) or writing the coordinates into the
// coordinate list (mode 5). Ends with 1 when finished, 2 when cancelled or when a write failed.
// A point whose overwrite the surveyor declines keeps what it had; the end box counts them.

#include "libs/formkit/tdialog.h"

namespace olza::fixobs {

class RegisterDialog : public TDialog {
public:
    explicit RegisterDialog(CWnd* parent);
    BOOL OnInitDialog() override;
    void OnOK() override {}
    void OnCancel() override;

protected:
    void OnSpeedUp();
    void OnTimer(UINT_PTR id);
    void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    void Tick();
    void Load();
    void Recompute();
    void Register();
    void Show(int number, double x, double y, double z);
    void Finish(const char16_t* text);
    // Ends the run without its end box: a write failed (its box shown).
    void Stop();

    int m_mode = 0;
    int m_phase = 0;
    int m_next = 0;
    int m_declined = 0;
    bool m_busy = false;
    bool m_paused = false;
};

} // namespace olza::fixobs
