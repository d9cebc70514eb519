#pragma once
// The registration screen (133): a base station in one screen, point number and name, then the
// tabs for its coordinates, antenna and receiver (RTK). It takes coordinates from a result file,
// the coordinate list or the receiver's single-point position, sends nothing to the receiver, and
// stores the base with "登録".

#include "programs/refstation/base_transfer.h"
#include "programs/refstation/page.h"
#include "programs/refstation/register_tabs.h"

#include "libs/formkit/bg_tab_ctrl.h"
#include "libs/formkit/point_fields.h"

#include <array>
#include <memory>

namespace olza::refstation {

class RegisterPage : public BasePage {
public:
    RegisterPage();
    ~RegisterPage() override;
    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* msg) override;

protected:
    LRESULT OnGnss(WPARAM code, LPARAM datum) override;
    LRESULT OnAction(WPARAM action, LPARAM);
    void OnTabChange(NMHDR* notify, LRESULT* result);
    void OnResult();
    void OnSingle();
    void OnRegister();
    void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    // Shows the tab's page (the others hidden), with focus on its first field when asked.
    void ShowTab(int tab, bool focus);
    void NextTab();
    void FillFromPoint();
    RegisterTab* TabPage(int tab);

    formkit::BgTabCtrl m_tabs;
    TEditPno m_number;
    TEditPnm m_name;
    std::unique_ptr<BaseInfoTab> m_base;
    std::unique_ptr<AntennaTab> m_antenna;
    std::unique_ptr<ReceiverTab> m_receiver;
    PositionWatch m_positions;
};

} // namespace olza::refstation
