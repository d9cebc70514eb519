#pragma once
// The progress screen (139) of a recalculation: it loads the route, runs its method's
// calculation on its first timer tick, reports a failure, and closes itself on the next tick
// (result 1); "中止" ends it with 2 whenever it is pressed.

#include "programs/routecalc/route_state.h"

#include "libs/formkit/tdialog.h"

#include <string>

namespace olza::routecalc {

class RouteCalcDialog : public TDialog {
public:
    RouteCalcDialog(int programNo, const std::u16string& text, int workRecord);
    ~RouteCalcDialog() override;
    BOOL OnInitDialog() override;
    void OnOK() override {}
    void OnCancel() override;
    // The calculation's result once it has run.
    int CalcResult() const { return m_result; }

protected:
    void OnTimer(UINT_PTR id);
    DECLARE_MESSAGE_MAP()

private:
    void Report(int result);

    RouteState m_route;
    std::u16string m_text;
    int m_result = 0;
};

// The method's name as the progress screen shows it.
const char16_t* MethodName(int method);
// The message of a calculation's result for the route's method; null for none.
const char16_t* CalcMessage(int method, int result);

} // namespace olza::routecalc
