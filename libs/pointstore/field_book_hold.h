#pragma once
// Keeps the traverse field book's two files open between calls while an object of this class
// lives. The field-book calculation writes one entry per target in a row, and opening the files
// costs more than the writes. Every call still writes through at once, so what a call reported
// as written is in the file as it would be without the hold. JYaInit and JYaReset close the
// files first (the reset deletes them); the next call opens them again.
// For a run that nothing else interleaves with (a modal screen): the platform refuses to delete
// or move a file that is open, so another program's delete would fail meanwhile.

namespace olza::pointstore {

class FieldBookHold {
public:
    FieldBookHold();
    ~FieldBookHold();
    FieldBookHold(const FieldBookHold&) = delete;
    FieldBookHold& operator=(const FieldBookHold&) = delete;
};

} // namespace olza::pointstore
