#pragma once
// Private to platform/files: the registry's keys and values in memory, and their text file.

#include "platform/core/types.h"

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace olza::registry_detail {

struct Value {
    std::u16string name;
    DWORD type = 0;
    std::vector<BYTE> data;
};

struct Key {
    std::u16string name;
    Key* parent = nullptr;                      // null for a root and for a deleted key
    std::vector<std::shared_ptr<Key>> children; // creation order
    std::vector<Value> values;                  // creation order
    bool deleted = false;

    std::shared_ptr<Key> find_child(std::u16string_view child) const;
    Value* find_value(std::u16string_view value_name);
};

// HKEY_CLASSES_ROOT, HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE in the order of their handle values.
inline constexpr std::array<std::u16string_view, 3> kRootNames = {u"HKEY_CLASSES_ROOT", u"HKEY_CURRENT_USER",
                                                                  u"HKEY_LOCAL_MACHINE"};
struct Tree {
    std::array<std::shared_ptr<Key>, 3> roots;
    Tree();
};

// The file: a first line "olza-registry 1", then for every key in depth-first creation order a
// line `key ROOT "name" "name"…` followed by one line per value:
//   value "name" sz "text"            REG_SZ: UTF-16 text with one terminating NUL
//   value "name" multi_sz "a" "b"     REG_MULTI_SZ: NUL-terminated texts and a final NUL
//   value "name" dword 0x0000002a     REG_DWORD of four bytes
//   value "name" hex 3 01ff           anything else: the type and the bytes
// Quoted texts are UTF-8 with \\ \" \n \r \t \xHH (other control characters) and \uXXXX (a lone
// surrogate). Data that would not read back to the same bytes in a text form is written as hex,
// so the same tree always gives the same bytes.
std::string to_text(const Tree& tree);
std::optional<Tree> from_text(std::string_view text);

} // namespace olza::registry_detail
