#pragma once
// The base point page (143): number and name of the control point the base stands on, stored in
// the coordinate list; a point another base of this program already uses is refused. The point's
// coordinates, when it has X, Y and Z, become the draft's position.

#include "programs/refstation/page.h"

#include "libs/formkit/point_fields.h"

namespace olza::refstation {

// Stores the pair in the coordinate list and checks that no base of the program stands on the
// point; its number, or 0 after the message with the focus on the pair.
int32_t TakeBasePoint(HWND owner, TEditPno& number);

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
