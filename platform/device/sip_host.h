#pragma once
// The seam between the input panel's state (sip.cpp, no windows) and the host that shows it and
// loads its input methods (sip_panel.cpp, in the shell library): the window layer links this
// library, so the panel's window cannot live here and registers itself instead.

#include "platform/core/types.h"
#include "platform/device/sip_testing.h"

#include <string>
#include <vector>

namespace olza {

// Height of the docked panel, in pixels, when its method asks for no size of its own.
inline constexpr int kSipPanelHeight = 80;

// The panel's rectangle when docked in `work`: its full width, kSipPanelHeight high at the bottom.
RECT sip_docked_rect(const RECT& work);

class SipHost {
public:
    virtual ~SipHost() = default;
    // The work area the panel docks at the bottom of.
    virtual RECT work_area() = 0;
    // Something changed (shown state, lock, current method, installed methods); the host reads
    // sip_snapshot() and brings its window and its loaded input method in line. Called without
    // any lock held, from the thread that made the change. S_OK, or the failure of loading the
    // methods when none could be loaded (the panel is then hidden, and shown state is dropped).
    virtual HRESULT changed() = 0;
    // The panel's window rectangle on the screen; where it goes when it is hidden.
    virtual RECT panel_rect() { return sip_docked_rect(work_area()); }
};

// nullptr removes the host. The host is not told anything.
void sip_set_host(SipHost* host);
// Tells the host to bring itself in line, as after a change (a host just started calls it);
// a shown state the host cannot show is dropped.
void sip_refresh_host();

// The host could not load the chosen method and loaded this one in its place: it becomes the
// current method. The host is not told again.
void sip_host_loaded(const CLSID& clsid);

struct SipSnapshot {
    bool shown = false;
    bool locked = false;
    bool has_method = false;
    CLSID method{};
    std::u16string method_name;
    std::vector<SipMethod> methods; // every installed method, in order
};
SipSnapshot sip_snapshot();

} // namespace olza
