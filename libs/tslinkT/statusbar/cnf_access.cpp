#include "libs/tslinkT/statusbar/cnf_access.h"

#include "platform/core/handles.h"
#include "platform/files/file_api.h"

#include <array>
#include <cstring>

namespace cnf {
namespace {

constexpr const WCHAR* kFile = u"\\Disk\\olzadata\\tslink.cfg";

std::array<uint8_t, kRecordBytes> defaults() {
    std::array<uint8_t, kRecordBytes> r{};
    auto put_d = [&](size_t o, double v) { std::memcpy(r.data() + o, &v, sizeof v); };
    auto put_i = [&](size_t o, int32_t v) { std::memcpy(r.data() + o, &v, sizeof v); };
    put_d(0, 20.0);
    put_d(8, 1013.25);
    put_d(16, 60.0);
    put_d(32, 1.0);
    put_i(48, 1);
    put_i(kShowCorrectionAtStart, 1);
    put_d(kDeviationLimit, 0.003);
    put_i(kShortest, 2);
    put_i(kLongest, 300);
    put_i(kAutoCentre, 1);
    put_i(kSearchHTo, 108000);
    put_i(kSearchVFrom, 324000);
    put_i(kSearchVTo, 360000);
    put_i(176, 2);
    put_i(kTurnH, -1);
    put_i(kTurnV, -1);
    put_i(kTrackingTime, 3);
    return r;
}

std::array<uint8_t, kRecordBytes>& record() {
    static std::array<uint8_t, kRecordBytes> r = defaults();
    return r;
}

} // namespace

int32_t Int(size_t offset) {
    int32_t v = 0;
    std::memcpy(&v, record().data() + offset, sizeof v);
    return v;
}

double Double(size_t offset) {
    double v = 0;
    std::memcpy(&v, record().data() + offset, sizeof v);
    return v;
}

void SetInt(size_t offset, int32_t value) {
    std::memcpy(record().data() + offset, &value, sizeof value);
}

void SetDouble(size_t offset, double value) {
    std::memcpy(record().data() + offset, &value, sizeof value);
}

int AppFlag() {
    return 0;
}

void Save() {
    HANDLE f = CreateFile(kFile, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (f == INVALID_HANDLE_VALUE)
        return;
    DWORD written = 0;
    WriteFile(f, record().data(), kRecordBytes, &written, nullptr);
    CloseHandle(f);
}

void Load() {
    record() = defaults();
    HANDLE f = CreateFile(kFile, GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    if (f == INVALID_HANDLE_VALUE)
        return;
    std::array<uint8_t, kRecordBytes> r{};
    DWORD got = 0;
    if (ReadFile(f, r.data(), kRecordBytes, &got, nullptr) && got == kRecordBytes)
        record() = r;
    CloseHandle(f);
    SetDouble(kAtmosphericPpm, 0.0);
    SetInt(kBackFaceLight, 0);
}

} // namespace cnf
