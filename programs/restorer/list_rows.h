#pragma once
// What the safety-log lists show per data kind: the columns, the caption the screen sets, and
// the cells of one row per logged record, in log order.

#include "programs/restorer/safety_rules_internal.h"

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace olza::restorer {

struct ListColumn {
    const char16_t* head;
    int align;  // 0 left, 1 right, 2 centre
    int digits; // the sample's run of 9s
};

// The columns of a kind's list, the date column first.
std::span<const ListColumn> SafetyListColumns(int kind);
// The caption the screen sets, or nullptr where its template carries one.
const char16_t* SafetyListCaption(int kind);
int SafetyListDialogId(int kind);

class SafetyListRows {
public:
    virtual ~SafetyListRows() = default;
    // The cells after the date column (fewer than the columns leaves the rest empty), or
    // nothing when the record gives no row.
    virtual std::optional<std::vector<std::u16string>> Row(const rules::Record& r) = 0;
};

std::unique_ptr<SafetyListRows> MakeSafetyListRows(int kind);

namespace list_rows {
std::unique_ptr<SafetyListRows> MakeStationRows(int kind);
std::unique_ptr<SafetyListRows> MakeRunRows(int kind);
std::unique_ptr<SafetyListRows> MakeKinRows();
} // namespace list_rows

} // namespace olza::restorer
