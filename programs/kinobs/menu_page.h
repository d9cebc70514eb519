#pragma once
// The program menu (130): the work-record name, the datum and geoid indicators, for VRS the
// observation method and the base choice, the correction-link buttons, and the start of an
// observation.

#include "programs/kinobs/page.h"

#include "programs/gnss-common/indicator_button.h"

#include "libs/formkit/tedit_str.h"
#include "platform/mfc/combo_box.h"

namespace olza::kinobs {

inline constexpr const char16_t* kTooManyBases = u"本作業記録データ内で使用できる\n基準局のデータ数を超えます"
                                                 u"ので、\n仮想基準点の自動算出機能は使用\nできません。\n"
                                                 u"新しい作業記録で作業を行ってくだ\nさい。";

class MenuPage : public RoverPage {
public:
    MenuPage();
    BOOL OnInitDialog() override;

protected:
    LRESULT OnGnss(WPARAM code) override;
    void OnEnd();
    void OnRecCond();
    void OnPhoneBook();
    void OnConnect();
    void OnDisconnect();
    void OnStart();
    void OnDataCheck();
    void OnCheckSettings();
    void OnOverview();
    DECLARE_MESSAGE_MAP()

private:
    void LinkButtons(bool up);
    bool HasText(int id) const;

    TEditStr m_name;
    gnsscommon::IndicatorButton m_datum, m_geoid;
    CComboBox m_method, m_base;
};

} // namespace olza::kinobs
