/*
 * Writes registry changes as journal lines and plays them back onto a tree. The put functions
 * append change lines to the caller's string, and sealed() closes them with a checksum line,
 * making one group. replay() holds a group's parsed lines until its commit line matches, then
 * passes them to apply(), so a group reaches the tree whole or not at all. Quoting escapes line
 * feeds in names, which keeps one change on one line.
 */
#include "platform/files/registry_journal.h"

#include "platform/files/registry_text.h"

#include <algorithm>

namespace olza::registry_detail {

namespace {

constexpr std::string_view kJournalHeader = "olza-registry-journal 1 ";
constexpr std::string_view kCommit = "commit ";

void put_change(std::string& out, std::string_view tag, const Key& key) {
    out += tag;
    out += ' ';
    put_key_path(out, key);
}

// The index of the first bare word after the path that starts at 1, or the end.
size_t path_end(const std::vector<Token>& tokens) {
    // Token 0 is the tag and 1 the root, so key names start at 2: `set ROOT "a" value "n" sz "x"`
    // gives 3. A single token gives 2, past the end, which valid_path() refuses.
    size_t i = 2;
    while (i < tokens.size() && tokens[i].quoted)
        ++i;
    return i;
}

// A change line checked in full before any change of its group is applied.
bool well_formed(const std::vector<Token>& tokens) {
    if (tokens.empty() || tokens[0].quoted)
        return false;
    const std::u16string& tag = tokens[0].text;
    size_t end = path_end(tokens);
    if (!valid_path(tokens, 1, end))
        return false;
    if (tag == u"create" || tag == u"delete_key")
        return end == tokens.size() && (tag == u"create" || end > 2); // a root is never deleted
    if (tag == u"set")
        return parse_value(tokens, end, tokens.size()).has_value();
    if (tag == u"delete_value")
        return tokens.size() == end + 2 && !tokens[end].quoted && tokens[end].text == u"value" &&
               tokens[end + 1].quoted;
    return false;
}

// Relies on well_formed(): the parsed value is dereferenced unchecked, and a delete_key path names
// at least one key below the root. A deletion whose key is missing is skipped.
void apply(const std::vector<Token>& tokens, Tree& tree) {
    const std::u16string& tag = tokens[0].text;
    size_t end = path_end(tokens);
    bool creates = tag == u"create" || tag == u"set";
    std::shared_ptr<Key> key = key_at(tree, tokens, 1, end, creates);
    if (!key)
        return;
    if (tag == u"set") {
        Value v = *parse_value(tokens, end, tokens.size());
        key->set_value(v.name, v.type, std::move(v.data));
    } else if (tag == u"delete_key") {
        // The shared pointer held here keeps the key alive after its parent drops it.
        key->parent()->remove_child(*key);
        key->mark_deleted();
    } else if (tag == u"delete_value") {
        key->remove_value(tokens[end + 1].text, nullptr);
    }
}

} // namespace

std::string snapshot_id(const std::optional<std::string>& snapshot) {
    if (!snapshot)
        return "none";
    return std::to_string(snapshot->size()) + "-" + hex8(crc32_of(*snapshot));
}

std::string journal_header(std::string_view base) {
    std::string out(kJournalHeader);
    out += base;
    out += '\n';
    return out;
}

std::optional<std::string> journal_base(std::string_view journal) {
    size_t end = journal.find('\n');
    // The prefix holds no newline, so once it matches, end is at or past its length and the
    // subtraction below cannot wrap.
    if (end == std::string_view::npos || journal.substr(0, kJournalHeader.size()) != kJournalHeader)
        return std::nullopt;
    return std::string(journal.substr(kJournalHeader.size(), end - kJournalHeader.size()));
}

void put_create(std::string& out, const Key& key) {
    put_change(out, "create", key);
    out += '\n';
}

void put_set(std::string& out, const Key& key, const Value& value) {
    put_change(out, "set", key);
    out += ' ';
    put_value(out, value);
    out += '\n';
}

void put_delete_key(std::string& out, const Key& key) {
    put_change(out, "delete_key", key);
    out += '\n';
}

void put_delete_value(std::string& out, const Key& key, std::u16string_view name) {
    put_change(out, "delete_value", key);
    out += " value ";
    put_quoted(out, name);
    out += '\n';
}

std::string sealed(std::string_view changes) {
    std::string out(changes);
    out += kCommit;
    out += hex8(crc32_of(changes));
    out += '\n';
    return out;
}

Replayed replay(std::string_view journal, Tree& tree) {
    Replayed result;
    size_t header_end = journal.find('\n');
    if (header_end == std::string_view::npos) {
        result.damaged = !journal.empty();
        return result;
    }
    result.good_size = header_end + 1;
    std::vector<std::vector<Token>> group;
    size_t group_start = result.good_size;
    for (size_t pos = result.good_size; pos < journal.size();) {
        size_t end = journal.find('\n', pos);
        if (end == std::string_view::npos)
            break;
        std::string_view line = journal.substr(pos, end - pos);
        pos = end + 1;
        if (line.substr(0, kCommit.size()) == kCommit) {
            // The checksum covers the group's bytes up to the commit line. With group_start 40 and
            // 30 bytes of changes, the 15-character commit line ends at 85, and 85 - 40 - 15 gives
            // 30.
            if (group.empty() ||
                line.substr(kCommit.size()) !=
                    hex8(crc32_of(journal.substr(group_start, end - group_start - line.size()))))
                break;
            for (const auto& change : group)
                apply(change, tree);
            group.clear();
            ++result.groups;
            result.good_size = pos;
            group_start = pos;
            continue;
        }
        auto tokens = tokens_of(line);
        if (!tokens || !well_formed(*tokens))
            break;
        group.push_back(std::move(*tokens));
    }
    // good_size moves only at a matching commit, so complete change lines without one count as
    // damage too.
    result.damaged = result.good_size < journal.size();
    return result;
}

} // namespace olza::registry_detail
