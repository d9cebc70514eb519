#pragma once
// The survey data store: the only writer of the survey data files of a site (work records,
// traverse field book, coordinate list). Every function opens the files it needs, works and
// closes them again; the coordinate list's reads may instead be answered from a copy of the
// file that is checked against the file's size and times first (file_image.h). Results are 0
// or a record index for success and a negative number for failure, unless said otherwise.
// Texts are UTF-16.
//
// Failures the store reports beyond the documented -1: JZaPutXY returns JZA_REFUSED_OVERWRITE
// (-2) when the user declined to overwrite stored coordinates (nothing was written), and
// JZaPutZ returns it for the height that follows such a refusal.
//
// The screens (JZaInput, JZaZhyInput, JZaZhyList, JZaAppendXY/XYZ, JYaInput, JYaTrvInput, and
// the overwrite question of JZaPutXY) are modal and run on the caller's (GUI) thread.

#include "platform/core/types.h"

#include <cstddef>
#include <cstdint>

// Node handle of a work record: part number, node index, cache slot (0..4). Passed by address;
// the store reads and writes it byte by byte, so it needs no alignment.
struct JDbNodeLoc {
    int32_t part;
    int32_t node;
    int32_t slot;
};
static_assert(sizeof(JDbNodeLoc) == 12);
static_assert(offsetof(JDbNodeLoc, part) == 0);
static_assert(offsetof(JDbNodeLoc, node) == 4);
static_assert(offsetof(JDbNodeLoc, slot) == 8);

#define JZA_REFUSED_OVERWRITE (-2)

extern "C" {

// Work records: part table (parts 1..999).
int JDbInit(void);
int JDbReset(void);
int JDbPart0cnt(void);
int JDbPart0limit(void);
int JDbPart0Get(void);
// name: 14 characters, title: 20 characters.
int JDbPart0inf(int part, WCHAR* name, int* programNo, WCHAR* title, int* value);
// Buffers of MAX_PATH characters.
int JDbPart0fil(int part, WCHAR* indexFile, WCHAR* dataFile);
int JDbPart0add(int slot, int part, const WCHAR* name, int programNo, const WCHAR* title, int value);
int JDbPart0del(int part);
int JDbPart0first(int* part, int programNo);
int JDbPart0next(int* part, int programNo);
int JDbNext0partno(int* part, int mode);
int JDbPart0copy(int source, int destination);

// Work records: nodes.
int JDbNode0serch(int slot, JDbNodeLoc* handle, int mode, int part, const WCHAR* name);
int JDbNode0add(int part, int parent, int slot, JDbNodeLoc* handle);
int JDbNode0ins(JDbNodeLoc* handle);
int JDbNode0del(int part, int node, int slot);
int JDbNode0top(int part, int node, int slot, JDbNodeLoc* handle);
int JDbNode0next(JDbNodeLoc* handle);
int JDbNode0Up(JDbNodeLoc* handle);
int JDbNode0Down(JDbNodeLoc* handle);
int JDbNode0cnt(int part, int node, int slot);
int JDbNode0width(int part, int node, int slot);
int JDbNode0limit(void);

// Work records: data blocks.
int JDbData0limit(void);
int JDbData0top(int part, int node, int slot, int* data);
int JDbData0add(int part, int node, int slot, int* data, int length, const void* bytes);
int JDbData0ins(int part, int node, int slot, int* data, int length, const void* bytes);
int JDbData0del(int part, int node, int slot, int data);
int JDbData0get(int part, int node, int slot, int* data, int length, void* buffer);
int JDbData0put(int part, int node, int slot, int* data, int length, const void* bytes);
int JDbData0cnt(int part, int node, int slot);

// Work records: the INP folder against a copy under a drive prefix.
int JDbBackup(const WCHAR* prefix);
int JDbRestore(const WCHAR* prefix);
int JDbRemove(const WCHAR* prefix);
int JDbSize(const WCHAR* prefix);
int JDbAccess(const WCHAR* prefix);

// Traverse field book (record indexes 0..9999, point numbers 1..99999).
int JYaInit(void);
int JYaReset(void);
int JYaGetCnt(void);
int JYaGetLimit(void);
int JYaAppendNo(int station, int backsight, int sighted);
int JYaSearchNo(int station, int backsight, int sighted);
int JYaGetNo(int record, int* station, int* backsight, int* sighted);
int JYaPutNo(int record, int station, int backsight, int sighted);
int JYaDelete(int record);
int JYaHasAVD(int record);
int JYaGetAVD(int record, double* horizontal, double* vertical, double* slope);
int JYaPutAVD(int record, double horizontal, double vertical, double slope);
int JYaHasIHFS(int record);
int JYaGetIHFS(int record, double* instrumentHeight, double* targetHeight);
int JYaPutIHFS(int record, double instrumentHeight, double targetHeight);
int JYaFindFirst(int mask);
int JYaFindNext(int record, int mask);
// The field-book screens: the angles and distance of one given set, and the entry of set after
// set. Both return when the screen closes.
void JYaInput(int station, int backsight, int sighted);
void JYaTrvInput(void);

// Coordinate list (record indexes 0..9999, point numbers 1..99999, names of 16 characters).
int JZaInit(void);
int JZaReset(void);
int JZaGetCnt(void);
int JZaGetLimit(void);
int JZaNewNo(void);
int JZaSearchNo(int number);
int JZaSearchName(const WCHAR* name);
// The list keeps one record per number: an append of a number some record carries, or giving a
// record another record's number, is refused (-1) with the box "指示された点番号は既に登録されて
// います。"; look the number up first (JZaSearchNo) and store into its record. A list that already
// holds two records of a number (written before this rule) still loads, lists and sends.
int JZaAppendNoName(int number, const WCHAR* name);
int JZaAppendName(const WCHAR* name);
int JZaPutNoName(int record, int number, const WCHAR* name);
int JZaDelete(int record);
int JZaGetNo(int record, int* number);
// name: 17 characters (16, blank-padded, and the NUL).
int JZaGetName(int record, WCHAR* name);
int JZaHasXY(int record);
int JZaHasZ(int record);
int JZaHasAVD(int record);
int JZaGetXY(int record, double* x, double* y);
int JZaGetZ(int record, double* z);
int JZaGetAVD(int record, double* a, double* b, double* c);
int JZaPutXY(int record, double x, double y);
int JZaPutZ(int record, double z);
int JZaPutAVD(int record, double a, double b, double c);
int JZaFindFirst(int mask);
int JZaFindNext(int record, int mask);
// name: in/out, 17 characters.
int JZaMakeName(WCHAR* name);

// Coordinate list screens. JZaInput: X, Y (and Z when zFlag is non-zero) of one given point.
// JZaZhyInput: free entry, point after point. JZaZhyList: the point list; the chosen number, 0
// when cancelled. JZaAppendXY/XYZ: a new point for known coordinates (z 999999999.0: none); 0
// when it was registered, -1 otherwise.
void JZaInput(int number, const WCHAR* name, int zFlag);
void JZaZhyInput(void);
void JZaZhyList(int* number);
int JZaAppendXY(double x, double y);
int JZaAppendXYZ(double x, double y, double z);

// Coordinate list: the MAN folder against a copy under a drive prefix.
int JZaBackup(const WCHAR* prefix);
int JZaRestore(const WCHAR* prefix);
int JZaRemove(const WCHAR* prefix);
int JZaSize(const WCHAR* prefix);
int JZaAccess(const WCHAR* prefix);

} // extern "C"
