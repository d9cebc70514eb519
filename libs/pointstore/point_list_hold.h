#pragma once
// Keeps the coordinate list's files (ZDAT.DAT, ZXYZ.DAT, ZAVD.DAT) open between calls while an
// object of this class lives. A batch looks up and registers points one after another, and
// opening the files costs more than the reads and writes. Every call still reads and writes
// through at once, so what a call reported as written is in the file as it would be without
// the hold. JZaInit, JZaReset and JZaRestore close the files first; the next call opens them
// again. Reads check the copies of file_image.h through the kept handles while the hold lives.
// For a run that nothing else interleaves with (a modal screen): the platform refuses to delete
// or move a file that is open, so another program's delete would fail meanwhile.

namespace olza::pointstore {

class PointListHold {
public:
    PointListHold();
    ~PointListHold();
    PointListHold(const PointListHold&) = delete;
    PointListHold& operator=(const PointListHold&) = delete;
};

} // namespace olza::pointstore
