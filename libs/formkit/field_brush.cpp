/*
 * Hands out the handle of one shared brush, which callers must not delete.
 */
#include "libs/formkit/field_brush.h"

#include "platform/mfc/gdi_objects.h"

namespace olza::formkit {
namespace {

CBrush g_field_brush(k_field_colour);

} // namespace

HBRUSH field_brush() {
    return static_cast<HBRUSH>(g_field_brush);
}

} // namespace olza::formkit
