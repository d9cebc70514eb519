#pragma once
// The receiver page (144) of an RTK base's set-up wizard: the receiver's model and serial number
// into the draft and, as the next defaults, into the settings.

#include "programs/refstation/base_setup.h"
#include "programs/refstation/page.h"
#include "programs/refstation/receiver_fields.h"

namespace olza::refstation {

class ReceiverPage : public BasePage {
public:
    explicit ReceiverPage(BaseDraft& draft);
    BOOL OnInitDialog() override;

protected:
    LRESULT OnGnss(WPARAM code, LPARAM datum) override;
    void OnSerialDrop() { m_fields.OnSerialDrop(); }
    void OnSerialChosen() { m_fields.OnSerialChosen(); }
    void OnNext();
    DECLARE_MESSAGE_MAP()

private:
    BaseDraft& m_draft;
    ReceiverFields m_fields;
};

} // namespace olza::refstation
