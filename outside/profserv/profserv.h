#pragma once
// The longitudinal-profile service the profile program calls by name: ordinary levelling
// arithmetic over the observation entries of an outbound and a return run (README.md).

#include <cstddef>
#include <cstdint>

#pragma pack(push, 1)

// One observation entry, 120 bytes, passed by value. Offset 0 is the method flag Jdn_NulSokDat
// puts there (1 total station, 0 level); the caller fills type (1), name (2) and the values.
struct JdnSokDat {
    uint8_t bytes[120];
};

// A run summary (Jdn_GetSyuboInf). Doubles from 999999998.0 up have no value.
struct JdnSyuboInf {
    char16_t startName[13]; // where the run starts
    char16_t endName[13];   // where it ends (the arrival BM)
    int32_t tps;
    int32_t entries;
    int32_t pad0;
    double distanceKm;      // 64: S in km
    double observedArrival; // 72: start elevation + observed height difference
    double knownDifference; // 80: known arrival − start elevation
    double startElevation;  // 88
    double reserved96;      // 96
    double knownArrival;    // 104: known elevation of the end point
    double observedDiff;    // 112: observed height difference of the run
    double reserved120;     // 120
    double reserved128;     // 128
    double misclosure;      // 136: observed − known arrival elevation (較差)
    double distanceM;       // 144: S in metres
};

// A field-book row (Jdn_GetSyubo): one per entry fed, in order.
struct JdnSyubo {
    uint8_t run;    // 1 outbound, 0 return
    uint8_t method; // 1 total station, 0 level
    uint8_t kind;   // 0 TP (backsight) row, 1 observation row
    uint8_t pad0;
    char16_t name[14];  // 4
    double added;       // 32: added distance (no value for TP rows, off-line points and BMs)
    double distance;    // 40: offset 32 of the entry as fed
    double reading;     // 48: target height, staff reading or pole height difference
    double horizontal;  // 56: horizontal length of the sight
    double rise;        // 64: SD·cos z (total station) or the staff reading (level)
    double instrument;  // 72: axis height (total station) or instrument height (level) of the TP
    double pileLength;  // 80
    double backsight;   // 88: elevation of the TP's backsight point
    double pileHeight;  // 96: elevation of the observed point (pile top)
    double reserved104; // 104
    double ground;      // 112: ground height
    char16_t memo[17];  // 120
    uint8_t pad1[25];   // 154
    uint8_t type;       // 179: 1, 2 TP rows; 11..15 observations
    int16_t tp;         // 180: TP index within the run
    int16_t position;   // 182: position within the TP
};

// A connection result (Jdn_GetSeika): one per station or change point of the profile.
struct JdnSeika {
    char16_t name[16];
    double added;      // 32
    double ground;     // 40
    double pileHeight; // 48
    double pileLength; // 56
    uint8_t run;       // 64: the run whose observation gave the point
    uint8_t type;      // 65
    uint8_t pad0[24];  // 66
    uint8_t change;    // 90: 1 for a change point
    uint8_t pad1[5];
};

#pragma pack(pop)

static_assert(sizeof(JdnSokDat) == 120);
static_assert(sizeof(JdnSyuboInf) == 152);
static_assert(offsetof(JdnSyuboInf, endName) == 26 && offsetof(JdnSyuboInf, distanceKm) == 64);
static_assert(offsetof(JdnSyuboInf, startElevation) == 88 && offsetof(JdnSyuboInf, knownArrival) == 104);
static_assert(offsetof(JdnSyuboInf, observedDiff) == 112 && offsetof(JdnSyuboInf, misclosure) == 136);
static_assert(offsetof(JdnSyuboInf, distanceM) == 144);
static_assert(sizeof(JdnSyubo) == 184);
static_assert(offsetof(JdnSyubo, name) == 4 && offsetof(JdnSyubo, added) == 32);
static_assert(offsetof(JdnSyubo, pileHeight) == 96 && offsetof(JdnSyubo, ground) == 112);
static_assert(offsetof(JdnSyubo, memo) == 120 && offsetof(JdnSyubo, type) == 179);
static_assert(offsetof(JdnSyubo, position) == 182);
static_assert(sizeof(JdnSeika) == 96);
static_assert(offsetof(JdnSeika, added) == 32 && offsetof(JdnSeika, ground) == 40);
static_assert(offsetof(JdnSeika, pileHeight) == 48 && offsetof(JdnSeika, change) == 90);

extern "C" {
// Opens the service for one profile: method (0 結合, 1 閉合, 2 開放), start BM and arrival BM with
// their known elevations. Everything of an earlier opening is dropped.
int Jdn_OpnLib(uint8_t method, const char16_t* startBm, double startBmH, const char16_t* arrBm,
               double arrBmH);
void Jdn_ClsLib(void);

// Observation data of one run (1 outbound, 0 return): opening empties the run.
int Jdn_OpnSokDat(int run);
// Readies an entry for the method (1 total station, 0 level).
void Jdn_NulSokDat(int ts, void* entry);
int Jdn_AddSokDat(JdnSokDat entry);
int Jdn_ClsSokDat(void);

// Field book and run summaries of both runs; nonzero (nothing changed) before Jdn_OpnLib.
int Jdn_CalcSyubo(int a, int b);
int Jdn_GetSyuboCnt(int run, int* count);
int Jdn_GetSyuboInf(int run, void* summary152);
int Jdn_GetSyubo(int run, int i, void* entry184);
void Jdn_InitSyubo(void);

// Connection results from the field book.
int Jdn_CalcSeika(void);
int Jdn_GetSeikaCnt(int* count, int* unused);
int Jdn_GetSeika(int i, void* result96);
void Jdn_InitSeika(void);

// Horizontal distance between two points sighted from one instrument set-up: horizontal angle,
// zenith angle (both ddd.mmss as stored) and slope distance of each. 0 and the distance in
// metres in *dist; nonzero (and *dist untouched) when a value is missing or unusable.
int Jdn_CalKyori(double ha1, double va1, double sd1, double ha2, double va2, double sd2, double* dist);
}
