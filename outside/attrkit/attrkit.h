#pragma once
// attrkit: the point attribute file "\Disk\olzadata\ZOKUSEI.TXT" (Shift-JIS lines
// "number,class,mark,name,layer,colour", CR LF) and the screen that picks an attribute code.
// Loaded by name; calls come from the GUI thread.

#include "platform/core/types.h"

#include <cstddef>
#include <cstdint>

#define ATTRKIT_API __attribute__((visibility("default")))

#pragma pack(push, 1)
// One attribute as the callers read it (80 bytes).
struct AttrRecord {
    int16_t number;
    uint8_t classCode; // figure class: 13 line, 15 mark, 18 text
    uint8_t mark;
    char name[23]; // Shift-JIS, at most 22 bytes, zero-terminated
    uint8_t layer; // 0-based
    uint8_t colour;
    uint8_t reserved[51];
};
#pragma pack(pop)
static_assert(sizeof(AttrRecord) == 80);
static_assert(offsetof(AttrRecord, number) == 0);
static_assert(offsetof(AttrRecord, classCode) == 2);
static_assert(offsetof(AttrRecord, mark) == 3);
static_assert(offsetof(AttrRecord, name) == 4);
static_assert(offsetof(AttrRecord, layer) == 27);
static_assert(offsetof(AttrRecord, colour) == 28);

extern "C" {

// Reads the attribute file; a missing file leaves an empty list. The number of attributes read.
ATTRKIT_API int JZokuseiFileLoad(void);
// The attribute table editor: 0 when the table was saved (and is loaded), 1 when cancelled.
ATTRKIT_API int JZokuseiFileEdit(void);
// The attribute choice screen: in, the current code (preselected); out, the chosen code.
// 0 when one was chosen, 1 when cancelled or the list is empty.
ATTRKIT_API int JZokuseiFileSelect(int* code);
// The attribute of a code into an 80-byte record: 0, or -1 when the code is not in the list.
ATTRKIT_API int JZokuseiFileZnoGet(int code, void* rec80);
ATTRKIT_API int JZokuseiFileCntGet(void);
ATTRKIT_API int JZokuseiFileIdxGet(int index, void* rec80);
// The figure class number of a class code: 13, 15 and 18 unchanged, 0 otherwise.
ATTRKIT_API int CnvZukeiNo(int classCode);
// The display name of a figure class number into name (at least 8 units): "線", "記号",
// "文字"; any other number (0: the attribute is not in the file) "属性なし". Its length.
ATTRKIT_API int GetZukeiName(int classNumber, WCHAR* name);
// An attribute name (Shift-JIS, at most its 23 bytes, to the first zero) as display text of at
// most limit - 1 units and its end; the units written.
ATTRKIT_API int JCharToTChar(const char* name, WCHAR* text, int limit);

} // extern "C"
