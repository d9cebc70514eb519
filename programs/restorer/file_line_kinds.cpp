/*
 * Classifies a line by comparing its beginning with a table of prefixes. Each table stands in the
 * order of its enum, so the index of the match is cast straight to the enumerator, and the table
 * size, returned for no match, falls on none. A new prefix therefore needs its enumerator at the
 * same position.
 */
#include "programs/restorer/file_line_kinds.h"

#include <iterator>

namespace olza::restorer {
namespace {

// The index of the first prefix the line begins with, else the count.
template <size_t N>
size_t first_prefix(std::string_view line, const std::string_view (&prefixes)[N]) {
    // substr cuts at the end of a short line, so a line shorter than the prefix just fails to
    // match.
    for (size_t i = 0; i < N; ++i)
        if (line.substr(0, prefixes[i].size()) == prefixes[i])
            return i;
    return N;
}

} // namespace

ProfLine ProfileLineKind(std::string_view line) {
    static constexpr std::string_view codes[] = {"J00,", "J01,", "J02,", "J03,", "J04,",
                                                 "J05,", "J06,", "J07,", "J08,", "J99,"};
    return static_cast<ProfLine>(first_prefix(line, codes));
}

XsecLine SectionLineKind(std::string_view line) {
    static constexpr std::string_view markers[] = {"/HEAD,OUDAN", "/HEAD2", "/OSET1", "/OSET2",
                                                   "/OSET3",      "/TAKIO", "/LEBEL", "/POLL",
                                                   "/END",        "/EOP",   "/EOF"};
    return static_cast<XsecLine>(first_prefix(line, markers));
}

TenkenLine TenkenMarkerKind(std::string_view line) {
    static constexpr std::string_view markers[] = {"/HEAD,TENKEN", "/JYOKYO", "/NIHEN", "/CYOKUSETU",
                                                   "/DHENSIN",     "/TAPE",   "/EOP",   "/EOF"};
    return static_cast<TenkenLine>(first_prefix(line, markers));
}

} // namespace olza::restorer
