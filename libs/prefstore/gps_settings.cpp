// The GNSS settings getters and setters over the sections of "gpjoken.cfg".

#include "libs/prefstore/ini_file.h"
#include "libs/prefstore/jkn_text.h"
#include "libs/prefstore/prefstore.h"

#include <span>

namespace {

using namespace olza::jkn;

// Maps groups of settings to constant tables of key names and defaults, which a getter and its
// setter share. Arguments are packed into a local array and matched to the table by position, so
// the table order must follow the parameter order of both. Getters use the default when no entry
// is found; setters use only the key. Nothing is cached here: each entry costs its own read or
// rewrite of the file, so a group is not written as one unit.
struct Entry {
    const char16_t* key;
    int default_value;
};

// Reads the entries in order into the outputs; returns the last value read.
int get_all(std::u16string_view section, std::span<const Entry> entries, std::span<int* const> outs) {
    int value = 0;
    for (size_t i = 0; i < entries.size(); ++i) {
        // Read even when the caller passed null for this output, since the last entry's value is
        // also the return value.
        value = IniGetNumber(section, entries[i].key, entries[i].default_value);
        if (outs[i])
            *outs[i] = value;
    }
    return value;
}

// Writes the entries in order; returns the result of the last write.
int put_all(std::u16string_view section, std::span<const Entry> entries, std::span<const int> values) {
    int result = 0;
    // A failed write does not stop the loop: later entries are still tried, and a failure before
    // the last one does not show in the result.
    for (size_t i = 0; i < entries.size(); ++i)
        result = IniPutNumber(section, entries[i].key, values[i]);
    return result;
}

// Indexed settings take 0 or 1; anything else has no entry.
bool valid_index(int index) {
    return index == 0 || index == 1;
}

constexpr Entry kGpsRadio[] = {{u"RtkRadio", 0}, {u"VrsRadio", 1}};
// Rows are picked by kind, columns follow port, bps, parity, cts. With no file, kind 2 gives 2, 4,
// 2, 0; the other two rows differ only in bps, 3.
constexpr Entry kStationRadio[3][4] = {
    {{u"BaseRadioPort", 2}, {u"BaseRadioBps", 3}, {u"BaseRadioParit", 2}, {u"BaseRadioCts", 0}},
    {{u"RoveRadioPort", 2}, {u"RoveRadioBps", 3}, {u"RoveRadioParit", 2}, {u"RoveRadioCts", 0}},
    {{u"VrsRadioPort", 2}, {u"VrsRadioBps", 4}, {u"VrsRadioParit", 2}, {u"VrsRadioCts", 0}},
};
constexpr Entry kModemNumbers[] = {{u"ModemTimeOut", 45}, {u"ModemTensou", 0}};
constexpr Entry kDgpsRadio[] = {
    {u"RadioPort", 2}, {u"RadioBps", 4}, {u"RadioParit", 2}, {u"RadioTel", 1}, {u"RadioInput", 0}};
constexpr Entry kDgpsRover[] = {{u"RoverBps", 4}, {u"RoverDlen", 1}, {u"RoverParit", 2}, {u"RoverStop", 0}};
constexpr Entry kNmea[] = {{u"NMEA_Output", 0}, {u"NMEA_Port", 2}, {u"NMEA_Bps", 5}, {u"NMEA_Len", 1},
                           {u"NMEA_Parit", 2},  {u"NMEA_Stop", 0}, {u"NMEA_Cts", 0}};
// The same two keys as in kFormat; only the section passed along, "Channel" or "Format", keeps the
// entries apart.
constexpr Entry kTrack[] = {{u"BaseTrack", 0}, {u"RoveTrack", 0}};
constexpr Entry kFormat[] = {{u"BaseTrack", 1}, {u"RoveTrack", 1}};

struct TextEntry {
    const char16_t* key;
    const char16_t* default_text;
};
constexpr TextEntry kModemTexts[] = {{u"ModemInit", u"ATZ"},
                                     {u"ModemDial", u"ATDT"},
                                     {u"ModemRet", u"OK"},
                                     {u"ModemEsc", u"+++"},
                                     {u"ModemCut", u"ATH0"}};

// The array reference accepts only tables of two entries, which is what valid_index guards. A bad
// index gives 0 without reading the file, even where the table's default is 1.
int get_indexed(std::u16string_view section, const Entry (&entries)[2], int index) {
    if (!valid_index(index))
        return 0;
    const Entry& e = entries[index];
    return IniGetNumber(section, e.key, e.default_value);
}

int put_indexed(std::u16string_view section, const Entry (&entries)[2], int index, int value) {
    if (!valid_index(index))
        return 0;
    return IniPutNumber(section, entries[index].key, value);
}

} // namespace

extern "C" {

int GetGpsRadio(int index) {
    return get_indexed(u"Radio", kGpsRadio, index);
}

// A result of 0 does not prove failure. With no file yet, SetGpsRadio(1, 5) appends "[Radio]" and
// "VrsRadio=5" and returns 0; the same call again replaces the entry and returns 1.
int SetGpsRadio(int index, int value) {
    return put_indexed(u"Radio", kGpsRadio, index, value);
}

// A kind outside 0 to 2 is returned as it came, with the outputs untouched; otherwise the result
// is the cts value.
int GetRadioJkn(int kind, int* port, int* bps, int* parity, int* cts) {
    if (kind < 0 || kind > 2)
        return kind;
    int* outs[] = {port, bps, parity, cts};
    return get_all(u"Radio", kStationRadio[kind], outs);
}

// Reports nothing to the caller; a failed write shows only in the IniFailedPuts count.
void SetRadioJkn(int kind, int port, int bps, int parity, int cts) {
    if (kind < 0 || kind > 2)
        return;
    const int values[] = {port, bps, parity, cts};
    put_all(u"Radio", kStationRadio[kind], values);
}

int GetModemJkn(WCHAR* init, WCHAR* dial, WCHAR* answer, WCHAR* escape, WCHAR* hangup, int* timeout,
                int* transfer) {
    WCHAR* texts[] = {init, dial, answer, escape, hangup};
    for (size_t i = 0; i < std::size(kModemTexts); ++i) {
        std::u16string value;
        // The result can be ignored because value already holds the default when the entry is
        // missing.
        IniGetText(u"Modem", kModemTexts[i].key, kModemTexts[i].default_text, value);
        copy_out(texts[i], value);
    }
    int* outs[] = {timeout, transfer};
    return get_all(u"Modem", kModemNumbers, outs);
}

// Seven separate rewrites, of which only the last, "ModemTensou", gives the result. A text holding
// a line end is refused, so its old entry stays while the others are still written.
int SetModemJkn(const WCHAR* init, const WCHAR* dial, const WCHAR* answer, const WCHAR* escape,
                const WCHAR* hangup, int timeout, int transfer) {
    const WCHAR* texts[] = {init, dial, answer, escape, hangup};
    for (size_t i = 0; i < std::size(kModemTexts); ++i)
        IniPutText(u"Modem", kModemTexts[i].key, view(texts[i]));
    const int values[] = {timeout, transfer};
    return put_all(u"Modem", kModemNumbers, values);
}

int GetDgpsProtcal(void) {
    return IniGetNumber(u"Dgps", u"Protcal", 0);
}

int SetDgpsProtcal(int protocol) {
    return IniPutNumber(u"Dgps", u"Protcal", protocol);
}

int GetDgpsRadioJkn(int* port, int* bps, int* parity, int* tel, int* input) {
    int* outs[] = {port, bps, parity, tel, input};
    return get_all(u"Dgps", kDgpsRadio, outs);
}

int SetDgpsRadioJkn(int port, int bps, int parity, int tel, int input) {
    const int values[] = {port, bps, parity, tel, input};
    return put_all(u"Dgps", kDgpsRadio, values);
}

int GetDgpsRoverJkn(int* bps, int* dlen, int* parity, int* stop) {
    int* outs[] = {bps, dlen, parity, stop};
    return get_all(u"Dgps", kDgpsRover, outs);
}

int SetDgpsRoverJkn(int bps, int dlen, int parity, int stop) {
    const int values[] = {bps, dlen, parity, stop};
    return put_all(u"Dgps", kDgpsRover, values);
}

int GetNMEAJkn(int* output, int* port, int* bps, int* len, int* parity, int* stop, int* cts) {
    int* outs[] = {output, port, bps, len, parity, stop, cts};
    return get_all(u"Radio", kNmea, outs);
}

int SetNMEAJkn(int output, int port, int bps, int len, int parity, int stop, int cts) {
    const int values[] = {output, port, bps, len, parity, stop, cts};
    return put_all(u"Radio", kNmea, values);
}

int GetNMEACnt(int* count) {
    int value = IniGetNumber(u"Radio", u"NMEA_Count", 0);
    if (count)
        *count = value;
    return value;
}

int SetNMEACnt(int count) {
    return IniPutNumber(u"Radio", u"NMEA_Count", count);
}

// The index becomes part of the key: 3 reads "NMEA_Type3" and "NMEA_Rate3", each 0 when missing.
// "NMEA_Count" is not consulted, so the range is up to the caller.
void GetNMEAInf(int index, int* type, int* rate) {
    int value = IniGetNumber(u"Radio", u"NMEA_Type" + decimal(index), 0);
    if (type)
        *type = value;
    value = IniGetNumber(u"Radio", u"NMEA_Rate" + decimal(index), 0);
    if (rate)
        *rate = value;
}

void SetNMEAInf(int index, int type, int rate) {
    IniPutNumber(u"Radio", u"NMEA_Type" + decimal(index), type);
    IniPutNumber(u"Radio", u"NMEA_Rate" + decimal(index), rate);
}

// Returns whether "GpsAddr" exists, not a number read: an entry "GpsAddr=" gives 1 with an empty
// address, a missing one gives 0 with the same empty address.
int GetGpsPortJkn(int* port, WCHAR* address, int* ask) {
    int value = IniGetNumber(u"Radio", u"GpsPort", 4);
    if (port)
        *port = value;
    std::u16string text;
    int found = IniGetText(u"Radio", u"GpsAddr", u"", text);
    copy_out(address, text);
    value = IniGetNumber(u"Radio", u"GpsPortChk", 1);
    if (ask)
        *ask = value;
    return found;
}

int SetGpsPortJkn(int port, const WCHAR* address, int ask) {
    IniPutNumber(u"Radio", u"GpsPort", port);
    IniPutNumber(u"Radio", u"GpsPortChk", ask);
    // Written last so that the result is the address's; those of the two numbers are dropped.
    return IniPutText(u"Radio", u"GpsAddr", view(address));
}

int GetGpsTrack(int index) {
    return get_indexed(u"Channel", kTrack, index);
}

int SetGpsTrack(int index, int value) {
    return put_indexed(u"Channel", kTrack, index, value);
}

// A missing entry reads as 1, but an index other than 0 or 1 gives 0.
int GetGpsFormat(int index) {
    return get_indexed(u"Format", kFormat, index);
}

int SetGpsFormat(int index, int value) {
    return put_indexed(u"Format", kFormat, index, value);
}

int GetVrsServer(void) {
    return IniGetNumber(u"Radio", u"VrsServer", 0);
}

int SetVrsServer(int value) {
    return IniPutNumber(u"Radio", u"VrsServer", value);
}

int GetVrsService(void) {
    return IniGetNumber(u"Radio", u"VrsService", 0);
}

int SetVrsService(int value) {
    return IniPutNumber(u"Radio", u"VrsService", value);
}

} // extern "C"
