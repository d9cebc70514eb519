#pragma once
// A work record built aside: its files are made and filled with the node and block functions as
// any work record's are, but the part table lists it only once it is whole. A program killed
// (or a power cut) while it builds one leaves no listed work record, only files of a free entry,
// which the next part made on that number starts anew.
//
// One at a time, from the GUI thread, as every caller of the store: the table does not know the
// part, so JDbNext0partno hands its number out again until it is listed or dropped.

#include "libs/pointstore/pointstore.h"

namespace olza::pointstore {

// The files of a free entry `part` made anew with the root node (program number and value in
// it, as JDbPart0add makes them), and the root's handle on `slot`. -1 when the entry is in use
// or the files cannot be made.
int make_part_aside(int slot, int part, int programNo, int value, JDbNodeLoc* root);

// Lists a part built aside under its name, program, title and value: its two files and their
// folder are flushed first, then the table is written whole. -1 (nothing listed) when the entry
// is in use, the part has no index file, or a flush or the table's write failed.
int list_part_aside(int part, const WCHAR* name, int programNo, const WCHAR* title, int value);

// Removes the files of a part built aside that is not to be listed. -1 when the entry is in use
// (a listed work record's files are never removed here).
int drop_part_aside(int part);

} // namespace olza::pointstore
