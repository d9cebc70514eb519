#pragma once
// The route definition (8006) of the control-point program: order, start, backsight, arrival
// and attach points, and the direction of the route.

#include "programs/setobs-common/screen_base.h"

#include "libs/formkit/point_fields.h"
#include "libs/formkit/tedit_number.h"

#include <array>

namespace olza::setobs {

class RouteDefinitionScreen : public ProgramScreen {
public:
    RouteDefinitionScreen();
    BOOL OnInitDialog() override;

protected:
    void OnNoAttach();
    void OnNameLeft(UINT id);
    void OnPointButton(UINT id);
    void OnEnd();
    void OnBack();
    void OnNext();
    DECLARE_MESSAGE_MAP()

private:
    bool AttachNeeded() const;
    // The shown number of pair k (0 start, 1 backsight, 2 arrival, 3 attach); 0 when empty.
    int NumberOf(int k);
    void Refuse(const char16_t* text, int k);

    TEditInt m_order;
    std::array<TEditPno, 4> m_no;
    std::array<TEditPnm, 4> m_name;
};

} // namespace olza::setobs
