#pragma once
// RoverFrame: the modal frame the whole rover program runs in. It hosts one page at a time,
// passes the GNSS link's notifications on to it and moves between pages when a page asks.

#include "programs/kinobs/page.h"

#include "programs/gnss-common/page_host.h"

#include "libs/formkit/tdialog.h"

#include <memory>

namespace olza::kinobs {

class RoverFrame : public TDialog, public gnsscommon::PageHost<RoverPage> {
public:
    RoverFrame();
    ~RoverFrame() override;
    BOOL OnInitDialog() override;
    void OnOK() override {}
    void OnCancel() override {}

    void ShowPage(int slot);
    RoverPage* Page() const { return Current(); }
    bool SettingsChanged() const { return m_settingsChanged; }

protected:
    LRESULT OnGnss(WPARAM code, LPARAM);
    LRESULT OnPageNav(WPARAM slot, LPARAM code);
    void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    bool m_settingsChanged = false;
};

// The page object of a slot; null for a slot without a page.
std::unique_ptr<RoverPage> MakePage(int slot);

} // namespace olza::kinobs
