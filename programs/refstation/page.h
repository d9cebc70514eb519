#pragma once
// BasePage: a page of the base-station frame, a modeless child dialog made from its own
// resource. Enter and Escape do nothing; a page reports its buttons to the frame with Report and
// receives the GNSS link's notifications through OnGnss.

#include "libs/formkit/tdialog.h"

namespace olza::refstation {

class BasePage : public TDialog {
public:
    BasePage(UINT resource, int id) : TDialog(resource), m_resource(resource), m_id(id) {}
    int Id() const { return m_id; }
    UINT Resource() const { return m_resource; }
    void OnOK() override {}
    void OnCancel() override {}

protected:
    // Sends the button to the frame; the page may have been replaced when it returns.
    void Report(int button);
    virtual LRESULT OnGnss(WPARAM code, LPARAM datum) {
        (void)code;
        (void)datum;
        return 0;
    }
    // The program title in the caption field.
    void SetTitleText();
    void OnEndButton();
    LRESULT OnGnssMessage(WPARAM code, LPARAM datum);
    DECLARE_MESSAGE_MAP()

private:
    UINT m_resource;
    int m_id;
};

// The page that stands where a screen is still to come: its title and an end button.
class PendingPage : public BasePage {
public:
    explicit PendingPage(int id);
    BOOL OnInitDialog() override;
};

} // namespace olza::refstation
