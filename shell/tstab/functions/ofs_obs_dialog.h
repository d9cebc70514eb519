#pragma once
// OfsObsDialog: the offset observation's result page. It shows the result of the current kind
// live as the telescope turns, in three display modes (four from the tab, XYZ among them),
// hands it over as an observation (to the tab, or to the running program from the menu), stores
// it as a point in XYZ, and switches to the corner with offset through the offset dialogs.

#include "shell/tstab/functions/fn_page.h"
#include "shell/tstab/ts_settings.h"
#include "shell/tstab/ts_shared.h"

#include <array>
#include <string>

namespace olza::tstab {

class OfsObsDialog : public FnPage {
public:
    OfsObsDialog();
    // mode: the display mode to start in (1045-1048 from the tab; from the menu the shared one).
    BOOL CreatePage(CWnd* owner, int mode);
    BOOL OnInitDialog() override;

    int mode() const { return m_mode; }
    const OfsResult& result() const { return m_result; }
    // The lines painted now.
    std::array<std::u16string, 4> Lines() const;
    void SelectMode(int id);
    // The result handed over (an observation); a warning beep when it has none.
    void SendResult();
    // The result stored under the next point (XYZ only); 0, or -1 when nothing was stored.
    int StorePoint();

protected:
    const char16_t* Title() const override;
    void PaintContent(HDC dc) override;
    HBRUSH ButtonColour(HDC dc, int id) override;
    void OnModeButton(UINT nID);
    void OnFunction(UINT nID);
    void OnPointLabel();
    LRESULT OnInstEvent(WPARAM wParam, LPARAM lParam);
    LRESULT OnPageRequest(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    void Recalc();
    void UpdateButtons();
    void UpdatePointLabel();
    void ReadStation();
    bool DialogOpen() const;
    // A dialog run modally inside the keyboard hold; the page takes no events meanwhile.
    INT_PTR RunHeld(TDialog& dialog);

    int m_mode = 0;
    StationRecord m_station{};
    double m_targetHeight = 0.0;
    OfsResult m_result{};
    // The offset or target-height dialog while it runs (the page takes no events then).
    CWnd* m_modal = nullptr;
    CBrush m_brushSelected;
    CBrush m_brushMode;
};

} // namespace olza::tstab
