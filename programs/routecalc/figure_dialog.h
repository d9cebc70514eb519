#pragma once
// The confirmation figure (141): the route's main points and the elements between them, drawn
// by resultwin into the screen's area 1014.

#include "programs/routecalc/route_state.h"
#include "programs/routecalc/routecalc_resource.h"

#include "libs/formkit/tdialog.h"

namespace olza::routecalc {

class RouteFigureDialog : public TDialog {
public:
    explicit RouteFigureDialog(RouteState& route) : TDialog(IDD_ROUTE_FIGURE), m_route(route) {}
    BOOL OnInitDialog() override;

protected:
    void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    RouteState& m_route;
};

// Enters the main points and their elements into the current figure and draws it. A main
// point without coordinates is left out, with the elements that would end or begin there.
void DrawRouteFigure(const RouteState& route);

} // namespace olza::routecalc
