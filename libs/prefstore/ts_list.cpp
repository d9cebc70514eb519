// The instrument list under Data\System\Ts and the command names of the program keys.

#include "libs/prefstore/jkn_registry.h"
#include "libs/prefstore/jkn_text.h"
#include "libs/prefstore/prefstore.h"
#include "libs/prefstore/serial_codes.h"
#include "platform/core/errors.h"

#include <optional>
#include <vector>

namespace {

using namespace olza::jkn;

// Slots 0 to 99, the numbers entry_name turns into Ts000 to Ts099.
constexpr int kEntries = 100;

// Entry tokens: 0 model number, 1 model name, 2 and 3 communication fields, 4 a number,
// 5 the measuring-mode flag, 6 and 7 library names.
constexpr size_t kTokens = 8;
// A communication field: speed, parity, data length, stop bits and flag.
constexpr size_t kPieces = 5;

std::u16string entry_name(int index) {
    return u"Ts" + decimal_padded(index, 3);
}

// Blank-separated tokens; runs of blanks count as one separator. Missing tokens are empty.
std::vector<std::u16string> split_tokens(std::u16string_view text) {
    std::vector<std::u16string> tokens;
    size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && text[i] == u' ')
            ++i;
        size_t start = i;
        while (i < text.size() && text[i] != u' ')
            ++i;
        // Blanks at the end of the text leave nothing after them, and this keeps them from adding
        // an empty token. SetTsList relies on it, as it ends its entries with a blank.
        if (i > start)
            tokens.emplace_back(text.substr(start, i - start));
    }
    // Callers index tokens 0 to 7 without a check, so a short entry is filled up: "78" gives one
    // token and seven empty ones. Tokens past the eighth are kept here.
    if (tokens.size() < kTokens)
        tokens.resize(kTokens);
    return tokens;
}

// Unlike blanks between tokens, each comma counts: "9600,,8" gives "9600", "", "8" and two empty
// pieces. The fifth comma ends the reading, so the result has exactly five pieces.
std::vector<std::u16string> split_pieces(std::u16string_view field) {
    std::vector<std::u16string> pieces(1);
    for (char16_t c : field) {
        if (c == u',') {
            if (pieces.size() == kPieces)
                break;
            pieces.emplace_back();
        } else {
            pieces.back() += c;
        }
    }
    pieces.resize(kPieces);
    return pieces;
}

struct Match {
    int index = -1;
    std::vector<std::u16string> tokens;
};

// The two fields go together: match is set exactly when rc is 0, so callers may test either one.
struct Search {
    std::optional<Match> match;
    LONG rc = 1; // 0 for a match, else 1 or the registry error of the last entry read
};

// Walks Ts000 to Ts099 in order; the first entry the test accepts ends the search.
template <typename Test>
Search search_list(Test accepts) {
    Search result;
    RegKey key;
    LONG rc = OpenJknKey(3, u"\\Ts", key);
    if (rc != ERROR_SUCCESS) {
        result.rc = rc;
        return result;
    }
    for (int index = 0; index < kEntries; ++index) {
        std::u16string text;
        // An empty or unreadable slot is skipped and does not end the search, so the list may have
        // gaps.
        rc = GetJknText(key, entry_name(index), text);
        if (rc != ERROR_SUCCESS)
            continue;
        auto tokens = split_tokens(text);
        if (accepts(tokens)) {
            result.match = Match{index, std::move(tokens)};
            result.rc = 0;
            return result;
        }
    }
    // Here rc belongs to Ts099. If that entry was read but not accepted, rc is 0 and would look
    // like a match, so 1 takes its place.
    result.rc = rc != ERROR_SUCCESS ? rc : 1;
    return result;
}

// If two entries have the same model number, the one in the lower slot is used.
Search find_model(int model) {
    return search_list([model](const std::vector<std::u16string>& t) { return parse_int(t[0]) == model; });
}

} // namespace

extern "C" {

int GetTsJkn(void) {
    RegKey key;
    // Reading has a side effect: a missing key is created with model 0, so that later calls find
    // it.
    if (OpenJknKey(3, u"\\Ts", key) != ERROR_SUCCESS) {
        if (CreateJknKey(3, u"\\Ts", key) != ERROR_SUCCESS)
            return 0;
        PutJknNumber(key, u"KisyuNo", 0);
    }
    DWORD model = 0;
    GetJknNumber(key, u"KisyuNo", model);
    return static_cast<int>(model);
}

void SetTsJkn(int model) {
    RegKey key;
    if (OpenJknKey(3, u"\\Ts", key) != ERROR_SUCCESS && CreateJknKey(3, u"\\Ts", key) != ERROR_SUCCESS)
        return;
    // A negative model survives the round trip: -1 is stored as 4294967295, and the cast in
    // GetTsJkn turns it back.
    PutJknNumber(key, u"KisyuNo", static_cast<DWORD>(model));
}

// The index is the slot in the list, not the model number: 5 reads Ts005. The name is emptied
// first, so it is empty after each failure.
int GetTsList(int index, WCHAR* name) {
    copy_out(name, u"");
    RegKey key;
    LONG rc = OpenJknKey(3, u"\\Ts", key);
    if (rc != ERROR_SUCCESS)
        return static_cast<int>(rc);
    std::u16string text;
    rc = GetJknText(key, entry_name(index), text);
    if (rc != ERROR_SUCCESS)
        return static_cast<int>(rc);
    copy_out(name, split_tokens(text)[1]);
    return 0;
}

int GetTsParaSt(int model, WCHAR* text) {
    Search found = find_model(model);
    // Without a match the caller's buffer is not written, so the result must be checked before the
    // text is used.
    if (found.match)
        copy_out(text, found.match->tokens[2]);
    return static_cast<int>(found.rc);
}

int GetTsPara(int model, int which, int* bps, int* len, int* parity, int* stop, int* flag, int* number) {
    Search found = find_model(model);
    int codes[kPieces] = {};
    if (found.match) {
        const auto& tokens = found.match->tokens;
        // Only 1 selects the second field; every other value reads the first.
        auto pieces = split_pieces(tokens[which == 1 ? 3 : 2]);
        codes[0] = speed_code(pieces[0]);
        codes[1] = parity_code(pieces[1]);
        codes[2] = length_code(pieces[2]);
        codes[3] = stop_code(pieces[3]);
        codes[4] = flag_code(pieces[4]);
        if (number)
            *number = parse_int(tokens[4]);
    }
    // Same order as the pieces in the text, where parity comes before length, although the
    // parameters have length first. Null outputs are skipped.
    int* outs[kPieces] = {bps, parity, len, stop, flag};
    for (size_t i = 0; i < kPieces; ++i)
        if (outs[i])
            *outs[i] = codes[i];
    return static_cast<int>(found.rc);
}

// Builds the whole entry again from its tokens with a new first field, so runs of blanks shrink to
// one and tokens past the eighth are dropped.
void SetTsList(int model, int bps, int len, int parity, int stop, int flag) {
    Search found = find_model(model);
    if (!found.match)
        return;
    const auto& t = found.match->tokens;
    std::u16string entry = t[0] + u" " + t[1] + u" ";
    entry += speed_text(bps);
    entry += u",";
    entry += parity_text(parity);
    entry += u",";
    entry += length_text(len);
    entry += u",";
    entry += stop_text(stop);
    entry += u",";
    entry += flag_text(flag);
    // Starts at 3 because token 2 is the field just rebuilt.
    for (size_t i = 3; i < kTokens; ++i)
        entry += u" " + t[i];
    entry += u" ";
    // An entry the getters could not read any more would lose the instrument; keep the old one.
    if (entry.size() > kMaxValueChars)
        return;
    RegKey key;
    // The search does not hand out its key, so it is opened again; the slot found keeps its place
    // in the list.
    if (OpenJknKey(3, u"\\Ts", key) == ERROR_SUCCESS)
        PutJknText(key, entry_name(found.match->index), entry);
}

int GetTsNumber(const WCHAR* name) {
    std::u16string wanted(view(name));
    // The comparison is exact, including case. A stored name is a single token, so a wanted name
    // with a blank in it matches nothing.
    Search found = search_list([&wanted](const std::vector<std::u16string>& t) { return t[1] == wanted; });
    return found.match ? parse_int(found.match->tokens[0]) : -1;
}

void GetTsName(int model, WCHAR* name) {
    Search found = find_model(model);
    copy_out(name, found.match ? std::u16string_view(found.match->tokens[1]) : std::u16string_view());
}

int GetTsMsrModeUmu(int model) {
    Search found = find_model(model);
    return found.match ? parse_int(found.match->tokens[5]) : 0;
}

int GetTsDllName(int model, WCHAR* first, WCHAR* second) {
    Search found = find_model(model);
    // Both names are emptied when the model is not found, so neither buffer keeps an old text.
    copy_out(first, found.match ? std::u16string_view(found.match->tokens[6]) : std::u16string_view());
    copy_out(second, found.match ? std::u16string_view(found.match->tokens[7]) : std::u16string_view());
    return static_cast<int>(found.rc);
}

int GetCommandName(int programNo, WCHAR* name) {
    std::u16string subkey = u"\\" + decimal_padded(programNo, 5);
    RegKey key;
    // Key type 1 is tried only when the key of type 0 cannot be opened. A type 0 key without
    // Cmd_Name ends the search with 1. When neither key opens, the name is left untouched.
    if (OpenJknKey(0, subkey, key) != ERROR_SUCCESS && OpenJknKey(1, subkey, key) != ERROR_SUCCESS)
        return 1;
    std::u16string text;
    if (GetJknText(key, u"Cmd_Name", text) != ERROR_SUCCESS) {
        copy_out(name, u"");
        return 1;
    }
    copy_out(name, text);
    return 0;
}

} // extern "C"
