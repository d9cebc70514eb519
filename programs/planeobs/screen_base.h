#pragma once
// What the program's three modeless screens share: the title, placement above the instrument
// strip, Enter and Esc doing nothing, and the button captions.

#include "libs/formkit/tdialog.h"

namespace olza::planeobs {

// Closes a screen's event gate for the span of a handler or a modal box.
struct GateClosed {
    explicit GateClosed(bool& gate) : m_gate(gate), m_was(gate) { m_gate = false; }
    ~GateClosed() { m_gate = m_was; }
    GateClosed(const GateClosed&) = delete;
    GateClosed& operator=(const GateClosed&) = delete;
    bool& m_gate;
    bool m_was;
};

// Whether an instrument is connected.
bool Connected();

class ProgramScreen : public TDialog {
public:
    explicit ProgramScreen(UINT id) : TDialog(id) {}
    BOOL OnInitDialog() override;
    // A modeless screen ends only by moving to another screen.
    void OnOK() override {}
    void OnCancel() override {}

protected:
    void SetCaption(int id, const char16_t* text);
    void Enable(int id, bool on);
};

} // namespace olza::planeobs
