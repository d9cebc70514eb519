// The charmap entry points over platform/core's code page 932 conversion. Nothing throws
// across this boundary.

#include "outside/charmap/charmap.h"

#include "platform/core/codepage.h"

#include <cstdio>
#include <string_view>

namespace {

// One conversion direction's state on one thread. Nested opens share the count of texts, which is
// reported when the outermost bracket closes.
struct Bracket {
    int opens = 0;
    size_t replaced_texts = 0; // texts with characters written as '?' since the bracket opened
};

// Being per thread, these need no lock, but a bracket must be closed on the thread that opened it.
thread_local Bracket decoding;
thread_local Bracket encoding;

void report_replacements(size_t texts) {
    if (texts)
        std::fprintf(stderr, "charmap: %zu text(s) had characters without a Shift-JIS form, written as '?'\n",
                     texts);
}

int close_bracket(Bracket& b) {
    if (b.opens == 0)
        return -1;
    // After two opens the first close only lowers the count to 1; the second reaches 0, reports,
    // and resets the tally for the next bracket.
    if (--b.opens == 0) {
        report_replacements(b.replaced_texts);
        b.replaced_texts = 0;
    }
    return 0;
}

} // namespace

extern "C" {

int CharmapCharToTChar_Open(void) {
    ++decoding.opens;
    return 0;
}

int CharmapCharToTChar_Close(void) {
    return close_bracket(decoding);
}

int CharmapTCharToChar_Open(void) {
    ++encoding.opens;
    return 0;
}

int CharmapTCharToChar_Close(void) {
    return close_bracket(encoding);
}

int CharmapCharToTChar(const char* sjis, WCHAR* out, int outUnits) {
    if (!sjis || !out || outUnits < 1)
        return -1;
    try {
        return static_cast<int>(olza::cp932_to_utf16_truncate(sjis, out, static_cast<size_t>(outUnits)));
    } catch (...) {
        // Leaves an empty text rather than a partial one; the check above guarantees room for the
        // terminator.
        out[0] = 0;
        return -1;
    }
}

int CharmapTCharToChar(const WCHAR* text, char* out, int outBytes) {
    if (!text || !out || outBytes < 1)
        return -1;
    try {
        bool replaced = false;
        int n = static_cast<int>(olza::utf16_to_cp932_truncate(std::u16string_view(text), out,
                                                               static_cast<size_t>(outBytes), &replaced));
        if (replaced) {
            // Counts texts, not characters: a text with three '?' adds 1. Outside a bracket there
            // is no later close to report it, so it is reported at once.
            if (encoding.opens > 0)
                ++encoding.replaced_texts;
            else
                report_replacements(1);
        }
        return n;
    } catch (...) {
        out[0] = 0;
        return -1;
    }
}

} // extern "C"
