#pragma once
// Private to platform/files: the registry's journal, the changes made since the snapshot was
// written. A change is appended as one group and survives a killed process as soon as the
// append returns; the journal is folded into a new snapshot at open, at a size limit and when
// the registry is flushed.
//
// The first line is `olza-registry-journal 1 BASE`, BASE naming the snapshot the journal
// extends (see snapshot_id). Each group is one or more change lines and a line
// `commit XXXXXXXX`, the CRC-32 (hex) of the group's change lines:
//   create ROOT "a" "b"                    the key and the keys on its way
//   set ROOT "a" value "name" form…        a value (value line forms of registry_text.h)
//   delete_key ROOT "a"                    the key with everything below it
//   delete_value ROOT "a" value "name"
// A group that is cut or does not match its checksum ends the journal: it and everything after it
// are not applied.

#include "platform/files/registry_tree.h"

#include <optional>
#include <string>
#include <string_view>

namespace olza::registry_detail {

// The name of a snapshot's bytes: their length and CRC-32; "none" for no snapshot file.
std::string snapshot_id(const std::optional<std::string>& snapshot);
std::string journal_header(std::string_view base);
// The BASE of a journal's first line; nullopt when that line is not a journal header.
std::optional<std::string> journal_base(std::string_view journal);

void put_create(std::string& out, const Key& key);
void put_set(std::string& out, const Key& key, const Value& value);
// Before the key is taken out of the tree: the path is read from its parents.
void put_delete_key(std::string& out, const Key& key);
void put_delete_value(std::string& out, const Key& key, std::u16string_view name);
// The group's change lines with their commit line.
std::string sealed(std::string_view changes);

struct Replayed {
    size_t good_size = 0; // bytes of the header and the whole groups applied
    size_t groups = 0;
    bool damaged = false; // bytes after good_size were dropped
};
// Applies the groups of a journal (header included) to the tree.
Replayed replay(std::string_view journal, Tree& tree);

} // namespace olza::registry_detail
