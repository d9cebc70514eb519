#pragma once
// Readable CString values in test failures.

#include "platform/core/utf.h"
#include "platform/mfc/cstring.h"

#include <ostream>

inline void PrintTo(const CString& s, std::ostream* os) {
    *os << '"' << olza::to_utf8(s.GetString()) << '"';
}
