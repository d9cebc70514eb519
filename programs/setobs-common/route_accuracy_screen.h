#pragma once
// The route accuracy inspection of 350 (8017): the walk of route_accuracy.h one station-table
// position per tick of 60 ms with its progress lines, then the closures, marks and limits. Closed
// with the caption's close box.

#include "programs/setobs-common/route_accuracy.h"

#include "libs/formkit/tdialog.h"

#include <optional>

namespace olza::setobs {

class RouteAccuracyScreen : public TDialog {
public:
    RouteAccuracyScreen();
    BOOL OnInitDialog() override;

protected:
    void OnTimer(UINT_PTR id);
    void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    // False after the box when the route or one of its points is missing.
    bool TakeRoute();
    void Step();
    void ShowResults();
    void Lines(const std::u16string& l1, const std::u16string& l2, const std::u16string& l3);

    RouteLimits m_limits;
    RouteDefinitionRecord m_definition;
    RoutePoints m_points;
    std::optional<RouteWalk> m_walk;
    bool m_busy = false;
};

} // namespace olza::setobs
