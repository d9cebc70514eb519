#pragma once
// The base point page (143): number and name of the control point the base stands on, stored in
// the coordinate list; a point another base of this program already uses is refused. The point's
// coordinates, when it has X, Y and Z, become the draft's position.

#include "programs/refstation/page.h"

#include "libs/formkit/point_fields.h"

#include <string>

namespace olza::refstation {

// Takes the pair's point and checks that no base of the program stands on it; its number, or 0
// after the message with the focus on the pair. With `store` the pair goes into the coordinate
// list now and `name` is the name the list holds; without it nothing is stored (the point goes in
// later with its coordinates, the name after them) and `name` is the name field's text.
int32_t TakeBasePoint(HWND owner, TEditPno& number, bool store, std::u16string* name);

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
