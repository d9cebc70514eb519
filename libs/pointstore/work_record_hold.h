#pragma once
// Keeps the work records' index and data files open between calls while an object of this class
// lives. A recovery adds one block per step, and opening the two files costs more than the
// writes. Every call still writes through as without the hold (its flushes are those of the call,
// or of the bulk run around it), so what a call reported as written is in the file as it would be.
// Adding, deleting or copying a part, JDbInit, JDbReset and restoring or removing the work folder
// close the files first; the next call opens them again.
// For a run that nothing else interleaves with (a modal screen): the platform refuses to delete
// or move a file that is open, so another program's delete would fail meanwhile.

namespace olza::pointstore {

class WorkRecordHold {
public:
    WorkRecordHold();
    ~WorkRecordHold();
    WorkRecordHold(const WorkRecordHold&) = delete;
    WorkRecordHold& operator=(const WorkRecordHold&) = delete;
};

} // namespace olza::pointstore
