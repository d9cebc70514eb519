#pragma once
// The link of the process, between GpsCommInit and GpsCommFini: the receiver engine, the GNSS
// window over it (once a caller has created it), and the power monitor.

#include "libs/gnsslink/engine/power_monitor.h"
#include "libs/gnsslink/face/gnss_window.h"
#include "libs/gnsslink/link/link_engine.h"

#include <memory>

namespace olza::gnss {

struct Link {
    PowerMonitor power;
    std::unique_ptr<LinkEngine> engine;
    std::unique_ptr<GnssWindow> window;
};

// The link, or null outside GpsCommInit .. GpsCommFini.
Link* link();
// Its engine, or null.
LinkEngine* engine();
// Its GNSS window while one is on screen, or null.
GnssWindow* window();
void create_link();
void destroy_link();

} // namespace olza::gnss
