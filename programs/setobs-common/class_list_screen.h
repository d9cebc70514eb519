#pragma once
// The sign and material class lists: the surveyor picks both codes of an observed point by
// their names. On OK the caller's codes take the selected rows (0 for a list without one).

#include "libs/formkit/tdialog.h"

namespace olza::setobs {

class ClassListScreen : public TDialog {
public:
    ClassListScreen(int* sign, int* material);
    BOOL OnInitDialog() override;
    void OnOK() override;

protected:
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

private:
    void Fill(int listId, std::span<const char16_t* const> names, int nameWidth, int code);
    int Picked(int listId) const;

    int* m_sign;
    int* m_material;
    int m_signList;
    int m_materialList;
};

} // namespace olza::setobs
