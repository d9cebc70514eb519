// The overlay and naming exports. The overlay ones reach the video screen's overlay, which
// exists while the library is open; without it they do nothing, count 0 and copy nothing.

#include "libs/tslinkT/core/ts_core.h"
#include "libs/tslinkT/screens/snapshot_names.h"
#include "libs/tslinkT/screens/video_overlay.h"

#include "libs/tslink/tslink.h"

extern "C" {

int TSLINKAddPntObject(const TsPntObject* point) {
    VideoOverlay* overlay = VideoOverlay::Current();
    if (!overlay || !point)
        return -1;
    overlay->Add(*point);
    return 0;
}

int TSLINKClrPntObject(void) {
    VideoOverlay* overlay = VideoOverlay::Current();
    if (!overlay)
        return -1;
    overlay->Clear();
    return 0;
}

int TSLINKCntSelObject(void) {
    VideoOverlay* overlay = VideoOverlay::Current();
    return overlay ? overlay->SelectionCount() : 0;
}

TsPntObject* TSLINKGetSelObject(int i, TsPntObject* out) {
    VideoOverlay* overlay = VideoOverlay::Current();
    return overlay && overlay->SelectedPoint(i, out) ? out : nullptr;
}

int TSLINKSetAppNoNm(int pointNumber, const WCHAR* pointName) {
    if (!TsCore::Current())
        return -1;
    SetAppNaming(pointNumber, pointName ? std::u16string_view(pointName) : std::u16string_view());
    return 0;
}

int TSLINKClrAppNoNm(void) {
    if (!TsCore::Current())
        return -1;
    ClearAppNaming();
    return 0;
}

} // extern "C"
