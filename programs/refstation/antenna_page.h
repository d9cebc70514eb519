#pragma once
// The antenna page (145) of an RTK base's set-up wizard: the antenna's type, serial number and
// height into the draft and, as the next defaults, into the settings.

#include "programs/refstation/antenna_fields.h"
#include "programs/refstation/page.h"

namespace olza::refstation {

class AntennaPage : public BasePage {
public:
    explicit AntennaPage(BaseDraft& draft);
    BOOL OnInitDialog() override;

protected:
    LRESULT OnGnss(WPARAM code, LPARAM datum) override;
    void OnSerialDrop() { m_fields.OnSerialDrop(); }
    void OnHeightDrop() { m_fields.OnHeightDrop(); }
    void OnSerialChosen() { m_fields.OnSerialChosen(); }
    void OnHeightChosen() { m_fields.OnHeightChosen(); }
    void OnGuide() { m_fields.Guide(); }
    void OnNext();
    DECLARE_MESSAGE_MAP()

private:
    BaseDraft& m_draft;
    AntennaFields m_fields;
};

} // namespace olza::refstation
