#pragma once
// The writers of each data kind and format: a start step per work record and an output step
// called once per tick. Start: 0 send the record, -1 skip it silently, a send error code.
// Step: -1 more to come, 0 the record is finished, a send error code from SendLine.

#include "platform/core/types.h"

namespace olza::planesend {

struct SendWriter {
    int (*start)(HWND progress, int workRecord);
    int (*step)();
};

// The writer of the kind (0..12) and format (0 standard, 1 APA).
const SendWriter& WriterFor(int kind, int format);

// For tests: a table of 13 x 2 writers in kind order, standard before APA; nullptr puts the
// program's own back.
void SetSendWriters(const SendWriter* table);

} // namespace olza::planesend
