#pragma once
// The base point page (143): number and name of the control point the base stands on, stored in
// the coordinate list; a point another base of this program already uses is refused. The point's
// coordinates, when it has X, Y and Z, become the draft's position.

#include "programs/refstation/page.h"

#include "libs/formkit/point_fields.h"

namespace olza::refstation {

class BasePointPage : public BasePage {
public:
    explicit BasePointPage(BaseDraft& draft);
    BOOL OnInitDialog() override;

protected:
    void OnNext();
    DECLARE_MESSAGE_MAP()

private:
    BaseDraft& m_draft;
    TEditPno m_number;
    TEditPnm m_name;
};

} // namespace olza::refstation
