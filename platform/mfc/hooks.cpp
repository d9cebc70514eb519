/*
 * Defines the loading hooks, initially null, and frees the calling thread's temporary wrappers
 * through one clearing function per kind.
 */
#include "platform/mfc/hooks.h"

#include "platform/mfc/handle_map.h"

namespace olza {

MfcLoadStringHook mfc_load_string_hook = nullptr;
MfcLoadBitmapHook mfc_load_bitmap_hook = nullptr;

void mfc_delete_temp_maps() {
    mfc_detail::delete_temp_wnds();
    mfc_detail::delete_temp_dcs();
    mfc_detail::delete_temp_gdi_objects();
    mfc_detail::delete_temp_menus();
    mfc_detail::delete_temp_image_lists();
}

} // namespace olza
