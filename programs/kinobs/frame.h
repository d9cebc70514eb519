#pragma once
// RoverFrame: the modal frame the whole rover program runs in. It hosts one page at a time,
// passes the GNSS link's notifications on to it and moves between pages when a page asks.

#include "programs/kinobs/page.h"

#include "libs/formkit/tdialog.h"

#include <memory>

namespace olza::kinobs {

class RoverFrame : public TDialog {
public:
    RoverFrame();
    ~RoverFrame() override;
    BOOL OnInitDialog() override;
    void OnOK() override {}
    void OnCancel() override {}

    void ShowPage(int slot);
    RoverPage* Page() const { return m_page.get(); }
    bool SettingsChanged() const { return m_settingsChanged; }

protected:
    LRESULT OnGnss(WPARAM code, LPARAM);
    LRESULT OnPageNav(WPARAM slot, LPARAM code);
    void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    void DropPage();
    std::unique_ptr<RoverPage> m_page;
    // The page left last: it lives on until the next move, since moves are asked for from
    // inside the page's own handlers.
    std::unique_ptr<RoverPage> m_retired;
    bool m_settingsChanged = false;
};

// The page object of a slot; null for a slot without a page.
std::unique_ptr<RoverPage> MakePage(int slot);

} // namespace olza::kinobs
