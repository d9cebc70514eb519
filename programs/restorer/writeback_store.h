#pragma once
// What every writer of rebuilt records shares: the creation of a work record, node and block
// writes on cache slot 0, and the boxes that report a refused write.

#include "libs/pointstore/pointstore.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace olza::restorer {

inline constexpr int kSlot = 0;

// How a writer reports: the dialog library's box, or the platform's standard box (the
// boundary-distance writer). Tests replace the shower to count the boxes.
enum class BoxStyle { formkit, platform };
using BoxShower = std::function<void(const std::u16string& text, BoxStyle style)>;
void SetBoxShower(BoxShower shower); // nullptr: the real boxes
void ShowCreateFailure(BoxStyle style = BoxStyle::formkit);
void ShowWriteFailure(BoxStyle style = BoxStyle::formkit);

// The store keeps 13 characters of a work-record name: a longer name is cut there, never inside
// a surrogate pair.
inline constexpr size_t kStoreNameUnits = 13;
std::u16string StoreName(const std::u16string& name);
// The name cut to at most `units` UTF-16 units, never inside a surrogate pair.
std::u16string CutUnits(const std::u16string& name, size_t units);

// The create steps: the work record before it listed (RebuildRun), the lowest free part number
// (deleted ones skipped), the part's files made aside with their root; the current run lists it
// once it is whole. false after its box (also outside a run).
bool CreatePart(const std::u16string& name, int program, const char16_t* title, int value, int* part,
                JDbNodeLoc* root, BoxStyle style = BoxStyle::formkit);

// The work record being rebuilt reached a limit of its kind: it keeps what it holds, listed even
// when the recovery stops there.
void KeepBuilt();

// Plain store steps on slot 0, without boxes.
bool AddNode(const JDbNodeLoc& parent, JDbNodeLoc* child);
bool AddBlock(const JDbNodeLoc& node, const void* bytes, int length, int* index = nullptr);
bool PutBlock(const JDbNodeLoc& node, int index, const void* bytes, int length);
bool GetBlock(const JDbNodeLoc& node, int index, void* bytes, int length);
// Index of the node's first block, or -1.
int FirstBlock(const JDbNodeLoc& node);
// Calls fn with each block of the node, in order, while it returns true; a block of another
// length ends the walk.
void ForEachBlock(const JDbNodeLoc& node, int length,
                  const std::function<bool(int index, std::vector<uint8_t>& bytes)>& fn);
bool HasData(const JDbNodeLoc& node);

// count new child nodes of `parent` into nodes: 0, or 1 after the write box.
int AddChildren(const JDbNodeLoc& parent, JDbNodeLoc* nodes, int count);
// A new child node of `parent` whose first block is `bytes`: 0, or 1 after the write box.
int AddNodeWithFirst(const JDbNodeLoc& parent, const void* bytes, int size, JDbNodeLoc* node);
// A block appended to `node`: 0, or 1 after the write box.
int AppendOrReport(const JDbNodeLoc& node, const void* bytes, int size, BoxStyle style = BoxStyle::formkit);

// The end of a station: when the node's first block (of `size` bytes) has the kind `kind`, its
// bytes 10 to 12 take the time, the int at flagOffset becomes 1 and it is rewritten in place.
// Another kind is left alone without a word; a refused rewrite shows the write failure and
// returns 1, so that a recovery never reports as finished a station whose end was lost.
int RewriteStationEnd(const JDbNodeLoc& station, int size, int32_t kind, int flagOffset, int hour, int minute,
                      int second);
// Rewrites a block in place; a refusal shows the write failure and returns 1.
int PutOrReport(const JDbNodeLoc& node, int index, const void* bytes, int length);

} // namespace olza::restorer
