#include "libs/tslinkT/core/cnf_record.h"

#include "platform/core/handles.h"
#include "platform/files/file_api.h"
#include "platform/files/file_ops.h"

#include <cstring>
#include <mutex>
#include <string_view>

namespace {

const WCHAR k_path[] = u"\\Disk\\olzadata\\tslink.cfg";

struct Store {
    std::mutex lock;
    TsCnfRecord record = DefaultCnfRecord();
};

Store& store() {
    static Store s;
    return s;
}

} // namespace

TsCnfRecord DefaultCnfRecord() {
    TsCnfRecord r;
    std::memset(&r, 0, sizeof r);
    r.temperature = 20.0;
    r.pressure = 1013.25;
    r.humidity = 60.0;
    r.scale_factor = 1.0;
    r.atmospheric_on = 1;
    r.correction_screen_at_start = 1;
    r.np_deviation_limit = 0.003;
    r.np_shortest = 2;
    r.np_longest = 300;
    r.search_follow = 1;
    r.search_h_end = 108000;
    r.search_v_start = 324000;
    r.search_v_end = 360000;
    r.joystick_speed = 2;
    r.turn_ha = -1;
    r.turn_va = -1;
    r.tracking_time = 3;
    return r;
}

TsCorrections CorrectionsOf(const TsCnfRecord& r) {
    TsCorrections c;
    c.atmospheric = r.atmospheric_on > 0;
    c.ppm = r.ppm;
    c.scale = r.scale_on > 0;
    c.scale_factor = r.scale_factor;
    c.projection = r.projection_on > 0;
    c.elevation = r.elevation;
    c.curvature = r.curvature;
    c.horizon_zero = r.horizon_zero != 0;
    return c;
}

TsCnfRecord CnfSnapshot() {
    Store& s = store();
    std::lock_guard g(s.lock);
    return s.record;
}

void CnfUpdate(const std::function<void(TsCnfRecord&)>& change) {
    Store& s = store();
    std::lock_guard g(s.lock);
    TsCnfRecord copy = s.record;
    change(copy);
    s.record = copy;
}

void CnfResetToDefaults() {
    CnfUpdate([](TsCnfRecord& r) { r = DefaultCnfRecord(); });
}

void CnfLoad() {
    HANDLE file = CreateFile(k_path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    unsigned char bytes[sizeof(TsCnfRecord)];
    DWORD got = 0;
    if (file != INVALID_HANDLE_VALUE) {
        // Reads until the file ends, so a short read in the middle cannot leave a gap.
        DWORD n = 0;
        while (got < sizeof bytes && ReadFile(file, bytes + got, sizeof bytes - got, &n, nullptr) && n > 0)
            got += n;
        CloseHandle(file);
    }
    CnfUpdate([&](TsCnfRecord& r) {
        std::memcpy(&r, bytes, got);
        r.ppm = 0.0;
        r.face2_light = 0;
        // The connect sends the limit to the instrument: one its screen could not have stored
        // (1 to 999 mm; NaN, or 30 km, which the wire cannot carry) would fail every connect.
        const double mm = r.np_deviation_limit * 1000.0;
        if (!(mm >= 0.5 && mm < 999.5))
            r.np_deviation_limit = DefaultCnfRecord().np_deviation_limit;
    });
}

bool CnfSave() {
    return CnfSaveRecord(CnfSnapshot());
}

bool CnfSaveRecord(const TsCnfRecord& r) {
    // Replaced whole: every program's link reads it at its start, and a record cut short would
    // be read with the defaults in its place.
    return olza::write_device_file_atomically(k_path,
                                              std::string_view(reinterpret_cast<const char*>(&r), sizeof r));
}
