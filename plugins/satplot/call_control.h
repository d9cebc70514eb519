#pragma once
// A phone call or caster connection started from a screen (654, 657, 658): a caster answers at
// once and sets the call flag; a dialled call or hang-up disables the screen and the host until
// the link notifies its result (101 to 104), or the link is lost (1), when no result will come.

#include "platform/core/types.h"

class CWnd;

namespace olza::satplot {

class CallControl {
public:
    // connect: "通話接続", else "通話切断"; radio 3 is a caster.
    void Call(CWnd* screen, int radio, bool connect);
    // The screen and host enabled again on a call's result or a lost link while waiting.
    void Notified(CWnd* screen, WPARAM code);
    bool Waiting() const { return m_waiting; }

private:
    bool m_waiting = false;
};

} // namespace olza::satplot
