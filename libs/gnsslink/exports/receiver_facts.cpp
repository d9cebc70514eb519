// Positions and receiver facts, read from the engine at the moment of the call.
#include "libs/gnsslink/engine/pos_rec_fill.h"
#include "libs/gnsslink/exports/link_state.h"
#include "libs/gnsslink/gnsslink.h"
#include "libs/gnsslink/replies/receiver_texts.h"

using olza::gnss::engine;
using olza::gnss::LinkEngine;

// The result is 0 even when nothing was written. Without an engine, or with one null pointer, the
// outputs keep what the caller put in them, so they should be initialised before the call.
GNSSLINK_API int GpsCommGetPos3(double* lat, double* lon, double* height) {
    LinkEngine* e = engine();
    if (e == nullptr || !lat || !lon || !height)
        return 0;
    e->GetPosition(*lat, *lon, *height);
    return 0;
}

// All or nothing: a single null pointer leaves the other three outputs untouched as well, and the
// result is still 0.
GNSSLINK_API int GpsCommGetMask(uint8_t* elevation, uint8_t* dop, uint8_t* satellites, uint32_t* age) {
    LinkEngine* e = engine();
    if (e == nullptr || !elevation || !dop || !satellites || !age)
        return 0;
    const olza::gnss::CollectorSettings& s = e->settings();
    *elevation = s.packets.elevation_mask;
    *dop = s.limits.dop_limit;
    *satellites = s.limits.min_satellites;
    *age = s.limits.age_limit;
    return 0;
}

GNSSLINK_API int GpsCommGetAnt(uint16_t* type, float* height) {
    LinkEngine* e = engine();
    if (e == nullptr || !type || !height)
        return 0;
    *type = e->settings().packets.antenna_type;
    *height = e->settings().packets.antenna_height;
    return 0;
}

// Unlike GpsCommGetPos3, this one reports failure with -1 and zeroes the outputs. The pointers are
// tested before the engine because the failure path writes through them.
GNSSLINK_API int GpsCommGetBase(double* lat, double* lon, double* height) {
    LinkEngine* e = engine();
    if (!lat || !lon || !height)
        return -1;
    if (e == nullptr || !e->receiver().GetBasePosition(*lat, *lon, *height)) {
        *lat = *lon = *height = 0.0;
        return -1;
    }
    return 0;
}

// The record is filled only while the engine's protocol kind is 0; otherwise the result is -1 and
// rec stays untouched.
GNSSLINK_API int GpsCommGetPosRec(olza::gnss::GpsPosRec* rec) {
    LinkEngine* e = engine();
    if (e == nullptr || rec == nullptr || e->protocol_kind() != 0)
        return -1;
    const olza::gnss::CollectorReceiver& r = e->receiver();
    const olza::gnss::Registration& g = r.registration();
    olza::gnss::FillPosRec(*rec, r.position(), r.rtk(), e->settings().packets.antenna_height,
                           r.options().options_byte, {g.week(), g.first_seconds(), g.last_seconds()});
    return 0;
}

// Without an engine both texts come out empty, and the result is 0 all the same. The caller's
// buffers need room for 32 characters each.
GNSSLINK_API int GpsCommGetRecvInfo(WCHAR* model, WCHAR* serial) {
    LinkEngine* e = engine();
    olza::gnss::CopyBounded(e ? e->GetReceiverModel() : u"", model, 32);
    olza::gnss::CopyBounded(e ? e->GetReceiverSerial() : u"", serial, 32);
    return 0;
}

GNSSLINK_API int GpsCommGetConnect(void) {
    LinkEngine* e = engine();
    return e != nullptr && e->Connected() ? 1 : 0;
}

// A result of 0 means either that there is no connected receiver or that the engine did not select
// the antenna.
GNSSLINK_API int GpsCommGetInternal(void) {
    LinkEngine* e = engine();
    if (e == nullptr || !e->Connected())
        return 0;
    return e->SelectInternalAntenna() ? 1 : 0;
}

GNSSLINK_API int GpsCommGetSvs(void) {
    LinkEngine* e = engine();
    return e == nullptr ? 0 : e->GetSatelliteCount();
}
