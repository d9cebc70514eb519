#pragma once
// The batch recalculation (138): every stored calculation of the work record computed again
// from the current coordinates of its input points, one per timer tick, its result points
// rewritten. Ends with IDOK after the last entry, with IDCANCEL on "中止" or at the first entry
// that fails; the entries before it keep their rewritten points.

#include "programs/crosscalc/computations.h"
#include "programs/crosscalc/entry_list.h"

#include "libs/formkit/tdialog.h"
#include "libs/pointstore/point_list_hold.h"

#include <optional>

namespace olza::crosscalc {

class RecalcDialog : public TDialog {
public:
    RecalcDialog(const EntryList& entries, const Rounding& rounding);
    BOOL OnInitDialog() override;

protected:
    void OnTimer(UINT_PTR id);
    void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    // One entry; false when the run must end with IDCANCEL.
    bool Step(int index);
    bool Fail(const char16_t* text, const char16_t* caption);
    void End(int result);

    const EntryList& m_entries;
    Rounding m_rounding;
    int m_next = 0;
    bool m_busy = false;
    bool m_ended = false;
    // The coordinate list's files stay open from the first step to the end of the run.
    std::optional<pointstore::PointListHold> m_pointsHeld;
};

} // namespace olza::crosscalc
