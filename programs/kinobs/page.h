#pragma once
// RoverPage: a page of the rover frame, a modeless child dialog made from its own resource.
// Enter and Escape do nothing; the page asks the frame to move with Nav and receives the GNSS
// link's notifications through OnGnss.

#include "programs/kinobs/navigation.h"

#include "libs/formkit/tdialog.h"

namespace olza::kinobs {

class RoverPage : public TDialog {
public:
    RoverPage(UINT resource, int slot) : TDialog(resource), m_resource(resource), m_slot(slot) {}
    int Slot() const { return m_slot; }
    UINT Resource() const { return m_resource; }
    void OnOK() override {}
    void OnCancel() override {}
    // A message box that pauses the GNSS window while it is open.
    int Box(const std::u16string& text, const std::u16string& title, UINT flags);
    // After a point's store returned `result`: a declined overwrite or a failed write is said in
    // such a box (the list says its own refusals).
    void TellNotStored(int number, int result);

protected:
    // Sends the navigation code to the frame; the page may be gone when it returns.
    void Nav(int code);
    virtual LRESULT OnGnss(WPARAM code) {
        (void)code;
        return 0;
    }
    void SetTitleText();
    void OnEndButton() { Nav(kNavEnd); }
    LRESULT OnGnssMessage(WPARAM code, LPARAM);

    DECLARE_MESSAGE_MAP()

private:
    UINT m_resource;
    int m_slot;
};

} // namespace olza::kinobs
