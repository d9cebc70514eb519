#pragma once
// A record of the object store as the volume keeps it, in memory and in its file: the
// properties one after another in writing order, little-endian, each a 32-bit property id and
// then its value by type (2 bytes for CEVT_I2, CEVT_UI2, CEVT_BOOL; 4 for CEVT_I4, CEVT_UI4;
// 8 for CEVT_R8, CEVT_FILETIME; a 32-bit count and that many UTF-16 units for CEVT_LPWSTR; a
// 32-bit size and that many bytes for CEVT_BLOB). A record holds one value per property
// number: writing a property replaces the one with the same number, whatever its type.

#include "platform/files/object_store.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace olza::objstore {

struct PropSpan {
    CEPROPID propid = 0;
    size_t begin = 0;    // of the whole property, id included
    size_t end = 0;      // one past it
    size_t payload = 0;  // where its value starts (after the id and any count)
    uint32_t length = 0; // text units or blob bytes
};

// The properties of an encoded record; nullopt when the bytes are not a whole record (or, when
// checked, hold a property number twice).
std::optional<std::vector<PropSpan>> parse_record(std::string_view bytes, bool check_numbers = true);
// The same into props, for a record the store has checked already (reads reuse the vector).
bool parse_checked_record(std::string_view bytes, std::vector<PropSpan>& props);

// Appends one property; false (and ERROR_INVALID_PARAMETER) for a type the store does not
// keep, a text without a pointer or a value above CEDB_MAXPROPDATASIZE bytes.
bool encode_prop(const CEPROPVAL& value, std::string& out);

// The record with the given properties written into it; nullopt for an invalid property.
std::optional<std::string> merge_props(std::string_view record, const CEPROPVAL* values, size_t count);

// The integer value of the property with that number, when it holds an integer type.
std::optional<int64_t> integer_prop(std::string_view record, const std::vector<PropSpan>& props, WORD number);
std::optional<int64_t> integer_value(const CEPROPVAL& value);

// Bytes that read_into() needs for the record.
size_t read_buffer_size(std::string_view record, const std::vector<PropSpan>& props);
// Fills buffer (at least read_buffer_size bytes, 8-aligned) with the CEPROPVALs followed by
// their texts and blobs.
void read_into(std::string_view record, const std::vector<PropSpan>& props, BYTE* buffer);

} // namespace olza::objstore
