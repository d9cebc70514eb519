#pragma once
// EnvPage: a page of the environment wizard (147 to 153). Its caption, the list of the wizard's
// steps with its own selected, "設定中止", "<前へ" and "次へ>"; a page saves its setting on
// "次へ>" and moves on only when the save succeeded. The wizard's last page (153, and 150 of a
// VRS base) ends the wizard once saved.

#include "programs/refstation/page.h"

namespace olza::refstation {

class EnvPage : public BasePage {
public:
    explicit EnvPage(int id) : BasePage(static_cast<UINT>(id), id) {}
    BOOL OnInitDialog() override;

protected:
    // Stores the page's setting; false (its message shown) keeps the page.
    virtual bool Save() = 0;
    virtual bool Last() const;
    void OnBack();
    void OnNext();
    // The message of a list left without a choice; false.
    bool NothingChosen(const char16_t* message);
    DECLARE_MESSAGE_MAP()
};

} // namespace olza::refstation
