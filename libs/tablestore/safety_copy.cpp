/*
 * Copies a record into a fixed-size block for the safety log, and separately flushes the stores to
 * disk. The three overloads share one template, so they differ only in the record type they
 * accept.
 */
#include "libs/tablestore/safety_copy.h"

#include "outside/VIGILANC/vigilanc.h"
#include "platform/files/object_store.h"
#include "platform/files/registry.h"

#include <array>
#include <cstring>

namespace olza::tablestore {
namespace {

template <typename Record>
int write_block(const Record& r) {
    // A record whose layout changes size stops the build here instead of altering the logged
    // format.
    static_assert(sizeof(Record) == records::kTableRecoveryRecordSize);
    // Zeroed, so the bytes after the record are the same on each write.
    std::array<uint8_t, records::kTableRecoveryBlockSize> block{};
    std::memcpy(block.data(), &r, sizeof r);
    return VigilancyWrite(records::kTableProgram, block.data(), block.size()) == kVigilancyOk ? 0 : -1;
}

} // namespace

int write_safety_copy(const records::TableStationSetup& r) {
    return write_block(r);
}
int write_safety_copy(const records::TableTsObservation& r) {
    return write_block(r);
}
int write_safety_copy(const records::TableGnssObservation& r) {
    return write_block(r);
}

// The settings are flushed only after the map store's flush succeeded; either failure gives -1.
int observation_to_disk() {
    // The settings are written only when they changed since their last flush.
    return CeFlushDBVol(nullptr) && RegFlushKey(HKEY_LOCAL_MACHINE) == ERROR_SUCCESS ? 0 : -1;
}

} // namespace olza::tablestore
