#pragma once
// BaseFrame (129): the modal frame the program runs its pages in. It hosts one page at a time,
// hands the GNSS link's notifications to it and moves between pages when a page reports a
// button.

#include "programs/refstation/page.h"

#include "programs/gnss-common/page_host.h"

#include "common/records/rtk_records.h"
#include "libs/formkit/tdialog.h"

#include <memory>

namespace olza::refstation {

class BaseFrame : public TDialog, public gnsscommon::PageHost<BasePage> {
public:
    BaseFrame();
    ~BaseFrame() override;
    BOOL OnInitDialog() override;
    void OnOK() override {}
    void OnCancel() override {}

    // Replaces the current page; an id without a page only removes it.
    void ShowPage(int id);
    BasePage* Page() const { return Current(); }
    bool SettingsChanged() const { return m_settingsChanged; }
    // The base record the set-up wizard fills page by page, and the point's name.
    records::BaseStationRec& Building() { return m_draft.rec; }
    BaseDraft& Draft() { return m_draft; }

protected:
    LRESULT OnGnss(WPARAM code, LPARAM datum);
    LRESULT OnBasePage(WPARAM page, LPARAM button);
    void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    bool m_settingsChanged = false;
    BaseDraft m_draft;
};

// The page object of an id; null for an id without a page. Wizard pages fill the draft.
std::unique_ptr<BasePage> MakePage(int id, BaseDraft& draft);
// A zero-filled base record (texts, geoid height and padding all zero).
records::BaseStationRec ZeroBase();

} // namespace olza::refstation
