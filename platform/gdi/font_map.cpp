/*
 * Chooses between two installed families by comparing a cleaned-up copy of the requested face name
 * with known names. The tests run from the name to the pitch: a Gothic substring first, then two
 * lists of whole names, and the pitch bits only when no name matched.
 */
#include "platform/gdi/font_map.h"

#include "platform/gdi/gdi_types.h"

#include <array>

namespace olza::gdi {
namespace {

// Lower-case ASCII with full-width forms folded and spaces dropped, as UTF-16.
std::u16string normalised(std::u16string_view face) {
    // Folding comes first so that the later tests see plain ASCII: U+FF21 becomes 0x41, then 'a',
    // and a full-width hyphen is dropped like a plain one. U+3000 lies outside the folded range
    // and needs its own test.
    std::u16string out;
    for (char16_t c : face) {
        if (c == 0)
            break;
        if (c >= 0xFF01 && c <= 0xFF5E)
            c = static_cast<char16_t>(c - 0xFF01 + 0x21);
        if (c == u' ' || c == 0x3000 || c == u'_' || c == u'-')
            continue;
        if (c >= u'A' && c <= u'Z')
            c = static_cast<char16_t>(c - u'A' + u'a');
        out += c;
    }
    return out;
}

bool contains(std::u16string_view s, std::u16string_view part) {
    return s.find(part) != std::u16string_view::npos;
}

} // namespace

std::string family_for_face(std::u16string_view face, BYTE pitch_and_family) {
    const std::u16string n = normalised(face);
    if (contains(n, u"gothic") || contains(n, u"ゴシック")) {
        // "ＭＳ Ｐゴシック" arrives here as "mspゴシック", so the p directly before the word marks it
        // proportional.
        const bool proportional = contains(n, u"pgothic") || contains(n, u"pゴシック") ||
                                  contains(n, u"uigothic") || contains(n, u"uiゴシック");
        return proportional ? kProportionalGothicFamily : kGothicFamily;
    }
    // Entries must be in normalised form, since the whole name has to match: "Arial Black" becomes
    // "arialblack" and falls through.
    static const std::array<std::u16string_view, 10> proportional_faces = {u"tahoma",
                                                                           u"arial",
                                                                           u"verdana",
                                                                           u"segoeui",
                                                                           u"timesnewroman",
                                                                           u"mssansserif",
                                                                           u"microsoftsansserif",
                                                                           u"helvetica",
                                                                           u"meiryo",
                                                                           u"meiryoui"};
    for (std::u16string_view p : proportional_faces)
        if (n == p)
            return kProportionalGothicFamily;
    static const std::array<std::u16string_view, 7> fixed_faces = {
        u"", u"system", u"couriernew", u"courier", u"terminal", u"fixedsys", u"lucidaconsole"};
    for (std::u16string_view f : fixed_faces)
        if (n == f)
            return kGothicFamily;
    // The mask drops the family bits: 0x22 gives 2, VARIABLE_PITCH, while DEFAULT_PITCH (0) gives
    // the fixed family.
    return (pitch_and_family & 0x3) == VARIABLE_PITCH ? kProportionalGothicFamily : kGothicFamily;
}

} // namespace olza::gdi
