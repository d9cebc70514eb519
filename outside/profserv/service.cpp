// Opening and closing the service, the observation data of each run and the delivery of the
// field book and results.

#include "outside/profserv/state.h"

#include <algorithm>
#include <cstring>

namespace profserv {

// The instance is made on the first call and shared by the exported functions. Opening and closing
// assign over it, so its address stays the same while the contents are replaced.
State& TheState() {
    static State s;
    return s;
}

namespace {

// Copies N units into a local array, so the offset in the entry needs no alignment. GetName stops
// at the first zero or after N units, so a completely filled field needs no terminator.
template <size_t N>
std::u16string TextAt(const uint8_t* bytes, size_t offset) {
    char16_t field[N];
    std::memcpy(field, bytes + offset, sizeof field);
    return GetName(field);
}

double DoubleAt(const uint8_t* bytes, size_t offset) {
    double v;
    std::memcpy(&v, bytes + offset, sizeof v);
    return v;
}

// A null pointer gives an empty name, and a name longer than 64 units is cut there.
std::u16string Text(const char16_t* p) {
    std::u16string t;
    for (size_t i = 0; p != nullptr && p[i] != u'\0' && i < 64; ++i)
        t.push_back(p[i]);
    return t;
}

// The run number directly indexes the two-element arrays of the state, so it is checked before
// use.
bool ValidRun(int run) {
    return run == 0 || run == 1;
}

} // namespace

// Layout of the entry as the profile program fills it: total station target height, angles,
// slope distance, pile length and memo from 40; level staff reading at 40, pile mode 48, pile 56,
// memo 64.
Entry ReadEntry(const JdnSokDat& e) {
    const uint8_t* b = e.bytes;
    Entry r;
    // Any flag other than 1 selects the level layout.
    r.ts = b[0] == 1;
    r.type = b[1];
    r.name = TextAt<15>(b, 2);
    r.distance = DoubleAt(b, 32);
    r.reading = DoubleAt(b, 40);
    // The layouts overlap: byte 48 begins the horizontal angle of a total station but is the pile
    // mode of a level, so the flag must be read first.
    if (r.ts) {
        r.horizontal = DoubleAt(b, 48);
        r.vertical = DoubleAt(b, 56);
        r.slope = DoubleAt(b, 64);
        r.pile = DoubleAt(b, 72);
        r.memo = TextAt<17>(b, 80);
    } else {
        r.pileMode = b[48];
        r.pile = DoubleAt(b, 56);
        r.memo = TextAt<17>(b, 64);
    }
    return r;
}

} // namespace profserv

using profserv::TheState;

extern "C" int Jdn_OpnLib(uint8_t method, const char16_t* startBm, double startBmH, const char16_t* arrBm,
                          double arrBmH) {
    profserv::State& s = TheState();
    // This also resets openRun to -1, so a run must be opened again before entries are accepted.
    s = profserv::State{};
    s.open = true;
    s.method = method;
    s.startName = profserv::Text(startBm);
    s.arrivalName = profserv::Text(arrBm);
    s.startHeight = startBmH;
    s.arrivalHeight = arrBmH;
    return 0;
}

extern "C" void Jdn_ClsLib(void) {
    TheState() = profserv::State{};
}

extern "C" int Jdn_OpnSokDat(int run) {
    profserv::State& s = TheState();
    if (!s.open || !profserv::ValidRun(run))
        return 1;
    // Only the entries are emptied. A field book computed earlier stays readable, and new entries
    // need another Jdn_CalcSyubo to show in it.
    s.runs[run].clear();
    s.openRun = run;
    return 0;
}

extern "C" void Jdn_NulSokDat(int ts, void* entry) {
    if (entry == nullptr)
        return;
    auto* b = static_cast<uint8_t*>(entry);
    std::memset(b, 0, sizeof(JdnSokDat));
    b[0] = ts == 1 ? 1 : 0;
    const double none = profserv::kNoValue;
    // Only the distance starts without a value. The other doubles start at zero, which counts as a
    // real value, so the caller must store the no-value number where a pile is unknown.
    std::memcpy(b + 32, &none, sizeof none);
    if (ts != 1)
        b[48] = 1; // a level entry starts in pile-length mode
}

extern "C" int Jdn_AddSokDat(JdnSokDat entry) {
    profserv::State& s = TheState();
    if (!s.open || s.openRun < 0)
        return 1;
    s.runs[s.openRun].push_back(profserv::ReadEntry(entry));
    return 0;
}

extern "C" int Jdn_ClsSokDat(void) {
    profserv::State& s = TheState();
    if (s.openRun < 0)
        return 1;
    s.openRun = -1;
    return 0;
}

// Both arguments are ignored; one call handles both runs from the stored entries.
extern "C" int Jdn_CalcSyubo(int, int) {
    profserv::State& s = TheState();
    if (!s.open)
        return 1;
    profserv::ComputeBook(s);
    return 0;
}

// With valid arguments but no book, the count is set to 0 and the call still returns 1. A bad run
// leaves the count unwritten.
extern "C" int Jdn_GetSyuboCnt(int run, int* count) {
    const profserv::State& s = TheState();
    if (count == nullptr || !profserv::ValidRun(run))
        return 1;
    *count = s.bookDone ? static_cast<int>(s.book[run].size()) : 0;
    return s.bookDone ? 0 : 1;
}

extern "C" int Jdn_GetSyuboInf(int run, void* summary152) {
    const profserv::State& s = TheState();
    if (summary152 == nullptr || !profserv::ValidRun(run) || !s.bookDone)
        return 1;
    std::memcpy(summary152, &s.summary[run], sizeof(JdnSyuboInf));
    return 0;
}

// Rows are numbered from 0. The buffer must hold 184 bytes and stays as it was when the request is
// refused.
extern "C" int Jdn_GetSyubo(int run, int i, void* entry184) {
    const profserv::State& s = TheState();
    if (entry184 == nullptr || !profserv::ValidRun(run) || !s.bookDone || i < 0 ||
        i >= static_cast<int>(s.book[run].size()))
        return 1;
    std::memcpy(entry184, &s.book[run][i], sizeof(JdnSyubo));
    return 0;
}

// The entries and any results already computed are kept, so Jdn_CalcSyubo can rebuild the book
// without feeding again.
extern "C" void Jdn_InitSyubo(void) {
    profserv::State& s = TheState();
    s.bookDone = false;
    s.book = {};
    s.summary = {};
}

extern "C" int Jdn_CalcSeika(void) {
    profserv::State& s = TheState();
    if (!s.open || !s.bookDone)
        return 1;
    profserv::ComputeResults(s);
    return 0;
}

extern "C" int Jdn_GetSeikaCnt(int* count, int* unused) {
    const profserv::State& s = TheState();
    if (unused != nullptr)
        *unused = 0;
    if (count == nullptr)
        return 1;
    *count = s.resultsDone ? static_cast<int>(s.results.size()) : 0;
    return s.resultsDone ? 0 : 1;
}

extern "C" int Jdn_GetSeika(int i, void* result96) {
    const profserv::State& s = TheState();
    if (result96 == nullptr || !s.resultsDone || i < 0 || i >= static_cast<int>(s.results.size()))
        return 1;
    std::memcpy(result96, &s.results[i], sizeof(JdnSeika));
    return 0;
}

// The field book stays, so Jdn_CalcSeika alone can rebuild the list.
extern "C" void Jdn_InitSeika(void) {
    profserv::State& s = TheState();
    s.resultsDone = false;
    s.results.clear();
}
