#pragma once
// The seam between the input panel's state (sip.cpp, no windows) and the window that shows it
// (sip_panel.cpp, in the shell library): the window layer links this library, so the panel's
// window cannot live here and registers itself instead.

#include "platform/core/types.h"

#include <string>

namespace olza {

// Height of the docked panel, in pixels.
inline constexpr int kSipPanelHeight = 80;

class SipHost {
public:
    virtual ~SipHost() = default;
    // The work area the panel docks at the bottom of.
    virtual RECT work_area() = 0;
    // Something changed (shown state, lock, current method); the host reads sip_snapshot().
    // Called without any lock held, from the thread that made the change.
    virtual void changed() = 0;
};

// nullptr removes the host.
void sip_set_host(SipHost* host);

struct SipSnapshot {
    bool shown = false;
    bool locked = false;
    bool has_method = false;
    CLSID method{};
    std::u16string method_name;
};
SipSnapshot sip_snapshot();

// The panel's rectangle when docked in `work`: its full width, kSipPanelHeight high at the bottom.
RECT sip_docked_rect(const RECT& work);

} // namespace olza
