#include "libs/tslinkT/statusbar/cnf_access.h"

#include "libs/tslinkT/core/cnf_codes.h"
#include "libs/tslinkT/core/cnf_record.h"

#include <cstring>

namespace cnf {

static_assert(sizeof(TsCnfRecord) == kRecordBytes);

namespace {

template <typename T>
T read(size_t offset) {
    const TsCnfRecord r = CnfSnapshot();
    T v{};
    std::memcpy(&v, reinterpret_cast<const uint8_t*>(&r) + offset, sizeof v);
    return v;
}

template <typename T>
void write(size_t offset, T value) {
    CnfUpdate(
        [&](TsCnfRecord& r) { std::memcpy(reinterpret_cast<uint8_t*>(&r) + offset, &value, sizeof value); });
}

} // namespace

int32_t Int(size_t offset) {
    return read<int32_t>(offset);
}

double Double(size_t offset) {
    return read<double>(offset);
}

void SetInt(size_t offset, int32_t value) {
    write(offset, value);
}

void SetDouble(size_t offset, double value) {
    write(offset, value);
}

int AppFlag() {
    return GetCnfMode(101);
}

void Save() {
    CnfSave();
}

void Load() {
    CnfLoad();
}

} // namespace cnf
