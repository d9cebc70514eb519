/*
 * Reads and writes integer settings through the running MFC application object; without one, reads
 * return the fallback and writes are dropped.
 */
#include "photonote/profile.h"

#include "platform/mfc/win_app.h"

namespace memotool {

int profile_get(const char16_t* name, int fallback) {
    CWinApp* app = AfxGetApp();
    return app ? static_cast<int>(app->GetProfileInt(u"Settings", name, fallback)) : fallback;
}

void profile_put(const char16_t* name, int value) {
    if (CWinApp* app = AfxGetApp())
        app->WriteProfileInt(u"Settings", name, value);
}

} // namespace memotool
