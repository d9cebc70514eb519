#pragma once
// 確認図 (screen 143): the section computed from the whole work record with the observation
// widths; a picked point shows its section, class, name, cross distance, ground height and memo.

#include "programs/xsecobs/section_figure.h"

#include "libs/formkit/tdialog.h"

namespace olza::xsecobs {

class FigureScreen : public TDialog {
public:
    FigureScreen(int workRecord, CWnd* parent = nullptr);
    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* msg) override;

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    void Show(const records::XsecConnPoint* p);

    int m_work;
    PickTable m_picks;
};

} // namespace olza::xsecobs
