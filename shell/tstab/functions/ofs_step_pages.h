#pragma once
// The offset observation's first two pages: OfsRefDialog, where the surveyor chooses one or two
// reference sightings (or skips to the result with the plane set before), and OfsMsrDialog,
// which takes the sightings step by step and completes the plane or the circle before it opens
// the result page.

#include "shell/tstab/functions/fn_page.h"

#include "libs/cogokit/cogo_records.h"

namespace olza::tstab {

// The title of an offset kind.
const char16_t* OfsKindTitle(int kind);

class OfsRefDialog : public FnPage {
public:
    OfsRefDialog();
    // From the menu or the tab as GetOfsObsFromMenu says.
    BOOL CreatePage(CWnd* owner);
    BOOL OnInitDialog() override;

protected:
    const char16_t* Title() const override;
    void PaintContent(HDC dc) override;
    void OnFunction(UINT nID);
    void OnChoice(UINT nID);
    DECLARE_MESSAGE_MAP()
};

class OfsMsrDialog : public FnPage {
public:
    OfsMsrDialog();
    BOOL CreatePage(CWnd* owner);
    BOOL OnInitDialog() override;

    int step() const { return m_step; }
    int ave_count() const { return m_count; }

protected:
    const char16_t* Title() const override;
    void PaintContent(HDC dc) override;
    void OnFunction(UINT nID);
    LRESULT OnInstEvent(WPARAM wParam, LPARAM lParam);
    LRESULT OnPageRequest(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    void UpdateButtons();
    void Step();
    void FinishCorner();
    void FinishCentre();
    bool TangentStep() const;

    int m_step = 0;
    int m_count = 0;
    bool m_pictures = false;
    NCogoAngDist m_sighting{};
    int m_sightingHl = 0;
    NCogoPoint m_p[2]{};
    NCogoAngDist m_centre{};
    int m_centreHl = 0;
    int m_tangent[2][2]{};
};

// The skip step: the plane kept from before set again and the result page opened; false with
// the error box when the plane is refused.
void OfsSkipToResult(FnPage& page);

} // namespace olza::tstab
