/*
 * Gathers the stored settings of one receiver window into a single record. LoadLinkSettings starts
 * from a fresh record, chooses the stored names by window mode, has LoadRadioSettings fill the
 * correction line and read_nmea_output the sentence output, and fetches the receiver port at the
 * end. The two translators turn stored parity and stop choices into the codes a line setting
 * carries. What the command packets need goes into the packet context inside the engine settings,
 * the rest beside it.
 */
#include "libs/gnsslink/link/link_settings.h"

#include "libs/gnsslink/settings/ntrip_settings.h"
#include "libs/gnssprefs/gnssprefs.h"
#include "libs/prefstore/prefstore.h"

namespace olza::gnss {

namespace {

// Keeps the low eight bits, so a value outside 0 to 255 wraps instead of being limited: -1 becomes
// 255 and 256 becomes 0.
uint8_t as_byte(int value) {
    return static_cast<uint8_t>(value);
}

// Appends to nmea_sentences without clearing it, so a second call on the same context would repeat
// the sentences.
void read_nmea_output(PacketContext& c) {
    int on = 0, port = 0, speed = 0, length = 0, parity = 0, stop = 0, cts = 0;
    GetNMEAJkn(&on, &port, &speed, &length, &parity, &stop, &cts);
    c.nmea_output = on != 0;
    c.nmea_port = as_byte(port);
    // A stored length of 0 means seven data bits, any other value eight.
    c.nmea = {BaudFromCode(speed), ParityFromSetting(parity), as_byte(length == 0 ? 7 : 8),
              StopFromSetting(stop), as_byte(cts)};
    int count = 0;
    GetNMEACnt(&count);
    // The cap of 64 bounds the list even when the stored count is larger; a count of zero or less
    // reads nothing.
    for (int i = 0; i < count && i < 64; ++i) {
        int type = 0, rate = 0;
        GetNMEAInf(i, &type, &rate);
        c.nmea_sentences.emplace_back(type, rate);
    }
    // Output switched on without a sentence: the receiver sends GGA once a second.
    if (c.nmea_output && c.nmea_sentences.empty())
        c.nmea_sentences.emplace_back(1, 5);
}

} // namespace

uint8_t ParityFromSetting(int setting) {
    switch (setting) {
    case 0:
        return 2;
    case 1:
        return 1;
    default:
        return 0;
    }
}

uint8_t StopFromSetting(int setting) {
    switch (setting) {
    case 0:
        return 0;
    case 1:
        return 2;
    default:
        return 1;
    }
}

void LoadRadioSettings(int kind, PacketContext& c) {
    // Cleared first, because not every kind sets both: DGPS protocols 1 and 2 set the line but no
    // port, and the link window sets neither.
    c.radio_port = 0;
    c.radio = LineSetting{0, 0, 0, 0, 0};
    int port = 0, speed = 0, parity = 0, cts = 0;
    switch (kind) {
    case kBaseWindow:
    case kRtkRover:
    case kVrsRover:
        // This index skips the link window: base 0, RTK rover 2 - 1 = 1, VRS rover 3 - 1 = 2.
        GetRadioJkn(kind == kBaseWindow ? 0 : kind - 1, &port, &speed, &parity, &cts);
        c.radio_port = as_byte(port);
        c.radio = {BaudFromCode(speed), ParityFromSetting(parity), 8, 0, as_byte(cts)};
        break;
    case kDgpsRover:
        switch (GetDgpsProtcal()) {
        case 0: {
            int tel = 0, input = 0;
            GetDgpsRadioJkn(&port, &speed, &parity, &tel, &input);
            c.radio_port = as_byte(port);
            c.radio = {BaudFromCode(speed), ParityFromSetting(parity), 8, 0, 0};
            break;
        }
        case 1:
            c.radio = {9600, 0, 8, 0, 0};
            break;
        case 2: {
            int length = 0, stop = 0;
            GetDgpsRoverJkn(&speed, &length, &parity, &stop);
            c.radio = {BaudFromCode(speed), ParityFromSetting(parity), as_byte(length == 0 ? 7 : 8),
                       StopFromSetting(stop), 0};
            break;
        }
        default:
            break;
        }
        break;
    default:
        break;
    }
}

LinkSettings LoadLinkSettings(int mode) {
    LinkSettings s;
    CollectorSettings& e = s.engine;
    PacketContext& c = e.packets;
    e.requested_mode = mode == kBaseWindow ? 1 : 0;
    e.notify_positions = mode == kBaseWindow || mode == kLinkWindow;
    e.limits = FixLimits{as_byte(GetIntJkn(u"InitPdop")), as_byte(GetIntJkn(u"InitEisei")),
                         static_cast<uint32_t>(GetIntJkn(u"InitAge"))};
    c.elevation_mask = as_byte(GetIntJkn(u"InitGyokaku"));
    switch (mode) {
    case kBaseWindow:
    case kLinkWindow:
        c.antenna_type = static_cast<uint16_t>(GetIntJkn(u"BasAntenaType"));
        // The store holds whole thousandths, so 1500 becomes 1.5.
        c.antenna_height = static_cast<float>(GetIntJkn(u"BasAntenaHigt") * 0.001);
        break;
    case kRtkRover:
    case kVrsRover:
        c.antenna_type = static_cast<uint16_t>(GetIntJkn(u"RovAntenaType"));
        c.antenna_height = static_cast<float>(GetIntJkn(u"RovAntenaHigt") * 0.001);
        break;
    case kDgpsRover:
        c.antenna_height = static_cast<float>(GetIntJkn(u"DgpsAntnaHigh") * 0.001);
        break;
    default:
        break;
    }
    LoadRadioSettings(mode, c);

    // The -1 outside the DGPS rover keeps the later tests for protocol 0 from matching in the
    // other modes.
    const int dgps_protocol = mode == kDgpsRover ? GetDgpsProtcal() : -1;
    int radio_input = 0;
    if (dgps_protocol == 0) {
        int port = 0, speed = 0, parity = 0, tel = 0;
        GetDgpsRadioJkn(&port, &speed, &parity, &tel, &radio_input);
    }
    // Kind 1 needs both DGPS protocol 0 and radio input 0. The packet context gets the same value,
    // because command step 109 chooses its second byte by it.
    e.vrs_point_kind = dgps_protocol == 0 && radio_input == 0 ? 1 : 0;
    c.vrs_point_kind = e.vrs_point_kind;
    if (mode == kRtkRover || mode == kVrsRover || dgps_protocol == 0)
        read_nmea_output(c);

    if (mode == kVrsRover && GetGpsRadio(1) == 3)
        c.correction_flags |= kNetworkInput | kCasterInput;
    if (mode == kBaseWindow || mode == kRtkRover) {
        // Two independent bits: a stored 3 asks for both L2C and GLONASS tracking. The signal
        // selection packet still checks the receiver's own option flags before it honours them.
        const int track = GetGpsTrack(mode == kBaseWindow ? 0 : 1);
        if (track & 1)
            c.correction_flags |= kL2cTracking;
        if (track & 2)
            c.correction_flags |= kGlonassTracking;
    }
    c.protocol_kind = as_byte(mode == kDgpsRover ? dgps_protocol : 0);
    // Raised by one so that 0 stays the mark of the other modes: a stored 0 becomes 1.
    e.positioning_kind = mode == kDgpsRover ? GetIntJkn(u"DgpsTandoku") + 1 : 0;
    c.fix_dimension = as_byte(mode == kDgpsRover ? GetIntJkn(u"DgpsFixMode") + 1 : 0);
    if (mode == kBaseWindow || mode == kRtkRover)
        c.correction_format = as_byte(GetGpsFormat(mode == kBaseWindow ? 0 : 1));
    else if (dgps_protocol == 0 && (radio_input == 1 || radio_input == 2))
        c.correction_format = kRtcm23;
    else
        c.correction_format = kCmrPlus;
    c.mode_char = mode == kDgpsRover ? 'b' : '0';
    e.vrs_server = GetVrsServer() != 0;
    e.vrs_service = GetVrsService();
    e.ntrip_form = LoadNtripSettings().format;

    WCHAR address[260]{};
    s.port_number = GpsPortGet(address);
    s.address = address;
    return s;
}

} // namespace olza::gnss
