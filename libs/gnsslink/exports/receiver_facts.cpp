// Positions and receiver facts, read from the engine at the moment of the call.
#include "libs/gnsslink/engine/pos_rec_fill.h"
#include "libs/gnsslink/exports/link_state.h"
#include "libs/gnsslink/gnsslink.h"
#include "libs/gnsslink/replies/receiver_texts.h"

using olza::gnss::engine;
using olza::gnss::ReceiverEngine;

GNSSLINK_API int GpsCommGetPos3(double* lat, double* lon, double* height) {
    ReceiverEngine* e = engine();
    if (e == nullptr || e->protocol_kind != 0 || !lat || !lon || !height)
        return 0;
    *lat = e->frame.latitude;
    *lon = e->frame.longitude;
    *height = e->frame.height - e->antenna_height;
    return 0;
}

GNSSLINK_API int GpsCommGetMask(uint8_t* elevation, uint8_t* dop, uint8_t* satellites, uint32_t* age) {
    ReceiverEngine* e = engine();
    if (e == nullptr || !elevation || !dop || !satellites || !age)
        return 0;
    *elevation = e->elevation_mask;
    *dop = e->dop_limit;
    *satellites = e->min_satellites;
    *age = e->age_limit;
    return 0;
}

GNSSLINK_API int GpsCommGetAnt(uint16_t* type, float* height) {
    ReceiverEngine* e = engine();
    if (e == nullptr || !type || !height)
        return 0;
    *type = e->antenna_type;
    *height = e->antenna_height;
    return 0;
}

GNSSLINK_API int GpsCommGetBase(double* lat, double* lon, double* height) {
    ReceiverEngine* e = engine();
    if (!lat || !lon || !height)
        return -1;
    if (e == nullptr || e->protocol_kind != 0 || e->base_state != 0) {
        *lat = *lon = *height = 0.0;
        return -1;
    }
    *lat = e->base_latitude;
    *lon = e->base_longitude;
    *height = e->base_height;
    return 0;
}

GNSSLINK_API int GpsCommGetPosRec(olza::gnss::GpsPosRec* rec) {
    ReceiverEngine* e = engine();
    if (e == nullptr || rec == nullptr || e->protocol_kind != 0)
        return -1;
    olza::gnss::FillPosRec(*rec, e->frame, e->rtk, e->antenna_height, e->options_byte,
                           {e->registration_week, e->first_epoch_seconds, e->last_epoch_seconds});
    return 0;
}

GNSSLINK_API int GpsCommGetRecvInfo(WCHAR* model, WCHAR* serial) {
    ReceiverEngine* e = engine();
    std::u16string model_text, serial_text;
    if (e != nullptr) {
        switch (e->protocol_kind) {
        case 0:
            model_text = e->model_byte == 0x72 ? u"Velmar 60" : e->identity[1];
            serial_text = e->identity[9].empty() ? e->identity[0] : e->identity[9];
            break;
        case 1:
            model_text = u"ZBEX";
            break;
        case 2:
            model_text = u"NMEA";
            break;
        default:
            break;
        }
    }
    olza::gnss::CopyBounded(model_text, model, 32);
    olza::gnss::CopyBounded(serial_text, serial, 32);
    return 0;
}

GNSSLINK_API int GpsCommGetConnect(void) {
    ReceiverEngine* e = engine();
    return e != nullptr && e->port_open && !e->link_down ? 1 : 0;
}

GNSSLINK_API int GpsCommGetInternal(void) {
    ReceiverEngine* e = engine();
    if (e == nullptr || !e->port_open || e->link_down)
        return 0;
    return e->internal_antenna ? 1 : 0;
}

GNSSLINK_API int GpsCommGetSvs(void) {
    ReceiverEngine* e = engine();
    if (e == nullptr)
        return 0;
    return e->protocol_kind == 0 ? e->frame.satellites : 0;
}
