#include "libs/tslinkT/screens/video_settings.h"

VideoSettings& CurrentVideoSettings() {
    // Used on the window thread only.
    static VideoSettings settings;
    return settings;
}
