#pragma once
// The observation area window (575, a child of the main window shown and hidden) and its pick
// prompt (576): a caption-only window that takes a map point's coordinates.

#include "libs/formkit/tdialog.h"
#include "libs/formkit/tedit_number.h"

#include <memory>

namespace olza::tableobs {

class PicDlg : public TDialog {
public:
    explicit PicDlg(CWnd* owner);
    BOOL OnInitDialog() override;
    void Open(int mode); // 0 origin, 1 centre
    void OnOK() override {}
    void OnCancel() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

protected:
    void OnActivate(UINT state, CWnd* other, BOOL minimized);
    void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    CWnd* m_owner;
};

class AreaSet : public TDialog {
public:
    explicit AreaSet(CWnd* parent);
    BOOL OnInitDialog() override;
    // Shown maximised with X focused.
    void Open();
    void OnOK() override;
    void OnCancel() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

protected:
    void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    void Load();
    void ShowLabel();
    void ShowAgain();

    TEditDbl m_x, m_y;
    TEditInt m_width, m_height;
    std::unique_ptr<PicDlg> m_pick;
};

} // namespace olza::tableobs
