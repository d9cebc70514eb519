#pragma once
// SQLite's files do not pass the platform's file seam: while a SqliteChanges lives, every
// connection opened meanwhile goes through a file layer that tells a PowerCut its writes, size
// changes, syncs and removals, so that a database (the safety log, the object store) is checked
// by the same harness. As the system's own layer does, the first sync of a new journal or
// write-ahead log also flushes its folder, and a removal of one asked to flush its folder does.

#include "platform/testkit/power_cut.h"

namespace olza::testkit {

class SqliteChanges {
public:
    explicit SqliteChanges(PowerCut& cut);
    ~SqliteChanges();
    SqliteChanges(const SqliteChanges&) = delete;
    SqliteChanges& operator=(const SqliteChanges&) = delete;
};

} // namespace olza::testkit
