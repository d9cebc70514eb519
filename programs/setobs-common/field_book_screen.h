#pragma once
// The field-book calculation's progress (8015 in 350, 8018 in 351 and 352): the walk of
// field_book.h one station load or one point per tick of 5 ms. Ends with 1 when every station
// was walked, 2 on "中止". Started silently by the host's calculation, or by the computing-station
// selection, which gets each point's row.

#include "programs/setobs-common/field_book.h"

#include "libs/formkit/tdialog.h"
#include "libs/pointstore/field_book_hold.h"

#include <functional>
#include <optional>

namespace olza::setobs {

class FieldBookScreen : public TDialog {
public:
    using Report = std::function<void(const FieldBookRow& row, const char16_t* text)>;
    explicit FieldBookScreen(Report report = nullptr, FieldBookStore store = SurveyFieldBook());
    BOOL OnInitDialog() override;
    void OnCancel() override;
    // Whether the field book refused an entry during the run.
    bool notWritten() const { return m_walk && m_walk->notWritten(); }

protected:
    void OnTimer(UINT_PTR id);
    void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    int Id(int ctrl, int spur) const;
    void ClearPoint();
    void Step();

    Report m_report;
    FieldBookStore m_store;
    std::optional<FieldBookWalk> m_walk;
    bool m_busy = false;
    // The field book's files stay open for the run; nothing else writes them meanwhile.
    std::optional<pointstore::FieldBookHold> m_bookHeld;
};

// The silent run of the host's calculation: 0 after a full run with every entry written, 1
// after "中止" or a refused entry.
int RunFieldBookSilently();

} // namespace olza::setobs
