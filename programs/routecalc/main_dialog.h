#pragma once
// The main screen (129): the route's name and station pitch, the four methods, the point-name
// conditions and the confirmation figure. It holds the program's one route state from its
// construction to its destruction.

#include "programs/routecalc/route_state.h"

#include "libs/formkit/tdialog.h"
#include "libs/formkit/tedit_number.h"
#include "libs/formkit/tedit_str.h"

#include <string>

namespace olza::routecalc {

class RouteMainDialog : public TDialog {
public:
    RouteMainDialog(int programNo, const std::u16string& title, int workRecord);
    ~RouteMainDialog() override;
    BOOL OnInitDialog() override;
    void OnOK() override {}
    void OnCancel() override {}
    RouteState& Route() { return m_route; }

protected:
    void OnMethod(UINT id);
    void OnEnd();
    void OnNameConditions();
    void OnFigure();
    DECLARE_MESSAGE_MAP()

private:
    void EnableMethods();
    int RunMethod(UINT id);

    RouteState m_route;
    std::u16string m_title;
    TEditStr m_name;
    TEditInt m_pitch;
};

} // namespace olza::routecalc
