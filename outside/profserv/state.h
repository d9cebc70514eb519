#pragma once
// The service's state between calls: the profile opened, the entries of both runs, the field
// book with its summaries and the connection results. One profile at a time, GUI thread only.

#include "outside/profserv/levelling.h"
#include "outside/profserv/profserv.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

namespace profserv {

using levelling::HasValue;
using levelling::kNoValue;

// An entry as fed, read out of its 120 bytes.
struct Entry {
    bool ts = false;
    uint8_t type = 0;
    std::u16string name;
    double distance = kNoValue;
    double reading = 0;
    double horizontal = 0;
    double vertical = 0;
    double slope = 0;
    double pile = 0;
    uint8_t pileMode = 1; // level only; a total station always gives a pile length
    std::u16string memo;
};

Entry ReadEntry(const JdnSokDat& e);

struct State {
    bool open = false;
    uint8_t method = 0;
    std::u16string startName, arrivalName;
    double startHeight = kNoValue, arrivalHeight = kNoValue;
    int openRun = -1;
    std::array<std::vector<Entry>, 2> runs; // index = run (0 return, 1 outbound)
    bool bookDone = false;
    std::array<std::vector<JdnSyubo>, 2> book;
    std::array<JdnSyuboInf, 2> summary{};
    bool resultsDone = false;
    std::vector<JdnSeika> results;
};

State& TheState();

// The field book and summary of both runs from the entries (fieldbook.cpp).
void ComputeBook(State& s);
// The connection results from the field book (results.cpp).
void ComputeResults(State& s);

template <size_t N>
void PutName(char16_t (&field)[N], const std::u16string& text) {
    const size_t n = std::min(text.size(), N - 1);
    std::copy_n(text.begin(), n, field);
    std::fill(field + n, field + N, u'\0');
}

template <size_t N>
std::u16string GetName(const char16_t (&field)[N]) {
    size_t n = 0;
    while (n < N && field[n] != u'\0')
        ++n;
    return std::u16string(field, n);
}

} // namespace profserv
