#pragma once
// Which bytes of the settings record each settings screen (TSLINKDlgExecute 0 to 9) edits: the
// status bar copies them into the screen before the run and back into the record only when the
// screen closes with OK. Screen 6 (radio) edits no record bytes: its values come from the link.

#include "libs/tslinkT/core/cnf_record.h"

#include <cstddef>
#include <vector>

struct CnfByteRange {
    size_t from, to; // [from, to)
    bool operator==(const CnfByteRange&) const = default;
};

inline constexpr int kSettingsScreens = 10;

const std::vector<CnfByteRange>& SettingsScreenBytes(int n);
// Copies screen n's bytes of `from` into `to`, leaving every other byte of `to` as it is.
void CopySettingsBytes(int n, const TsCnfRecord& from, TsCnfRecord& to);
