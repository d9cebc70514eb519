#pragma once
// Private to platform/files: the registry's text forms, shared by the snapshot file and its
// journal.
//
// The snapshot: a first line "olza-registry 2", then for every key in depth-first creation order
// a line `key ROOT "name" "name"…` followed by one line per value, and a last line
// `end XXXXXXXX`, the CRC-32 (hex) of every byte before that line. A file cut anywhere, even
// at a line end, lacks a matching end line and does not load. Files of the first format
// ("olza-registry 1", no end line) still load.
//
// Value lines:
//   value "name" sz "text"            REG_SZ: UTF-16 text with one terminating NUL
//   value "name" multi_sz "a" "b"     REG_MULTI_SZ: NUL-terminated texts and a final NUL
//   value "name" dword 0x0000002a     REG_DWORD of four bytes
//   value "name" hex 3 01ff           anything else: the type and the bytes
// Quoted texts are UTF-8 with \\ \" \n \r \t \xHH (other control characters) and \uXXXX (a lone
// surrogate). Data that would not read back to the same bytes in a text form is written as hex,
// so the same tree always gives the same bytes.

#include "platform/files/registry_tree.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace olza::registry_detail {

uint32_t crc32_of(std::string_view bytes);
std::string hex8(uint32_t value);

// One token of a line: a bare word, or a quoted text with its escapes resolved.
struct Token {
    std::u16string text;
    bool quoted = false;
};
std::optional<std::vector<Token>> tokens_of(std::string_view line);

// A quoted text with its escapes.
void put_quoted(std::string& out, std::u16string_view text);
// `ROOT "name" "name"…` of a live key.
void put_key_path(std::string& out, const Key& key);
// `value "name" form…` without the line end.
void put_value(std::string& out, const Value& v);

// Whether tokens [first, end) are a root word and at most kMaxDepth well-formed quoted names.
bool valid_path(const std::vector<Token>& tokens, size_t first, size_t end);
// The key that tokens [first, end) name (a root word and quoted names); missing keys are created
// when create is set. nullptr for a path that is malformed, deeper than the device allows, or
// (without create) not there.
std::shared_ptr<Key> key_at(Tree& tree, const std::vector<Token>& tokens, size_t first, size_t end,
                            bool create);
// The value of tokens [first, end): `value "name" form…`.
std::optional<Value> parse_value(const std::vector<Token>& tokens, size_t first, size_t end);

std::string to_text(const Tree& tree);
std::optional<Tree> from_text(std::string_view text);

} // namespace olza::registry_detail
