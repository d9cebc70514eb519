#pragma once
// The result screen (137): the one or two results of a computed calculation as text and in a
// figure, each with a point number and name to register it under. OK registers the named
// results in the coordinate list, writes their numbers and names into the record's result
// slots and ends with IDOK; a point that is not registered (a failure, or an overwrite the
// surveyor declined, which the screen names) keeps the screen open. The figure's three
// marker kinds are styled from the program's settings while the screen lives.

#include "programs/crosscalc/calc_record.h"
#include "programs/crosscalc/program.h"
#include "programs/crosscalc/recompute.h"
#include "programs/crosscalc/result_layout.h"

#include "libs/formkit/point_fields.h"
#include "libs/formkit/tdialog.h"

#include <memory>

namespace olza::crosscalc {

class MarkerStyles;

class CalcResultDialog : public TDialog {
public:
    CalcResultDialog(CWnd* parent, CalcRecord& record, const Outcome& outcome,
                     const DisplaySettings& settings);
    ~CalcResultDialog() override;
    BOOL OnInitDialog() override;
    void OnOK() override;

protected:
    void OnPaint();
    void OnDestroy();
    void OnPair1Left();
    void OnPair2Left();
    DECLARE_MESSAGE_MAP()

private:
    void ShowLines();
    // Method 5: false (with its box) when the last division point's number would leave 1..99999.
    bool DivisionNumbersFit(int first);

    CalcRecord& m_record;
    const Outcome& m_outcome;
    DisplaySettings m_settings;
    ResultLayout m_layout;
    TEditPno m_no[2];
    TEditPnm m_name[2];
    std::unique_ptr<MarkerStyles> m_styles;
    COLORREF m_markColour[2] = {0, 0};
    bool m_marked[2] = {false, false};
    CRect m_frame;
};

} // namespace olza::crosscalc
