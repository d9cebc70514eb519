#pragma once
// 現況データ入力 (screen 139): composes the memo of one current-condition code from its heights,
// widths, lengths, side and start/end, and on OK hands it back in place of the current memo.

#include "programs/xsecobs/memo_compose.h"

#include "libs/formkit/tdialog.h"
#include "libs/formkit/tedit_number.h"
#include "platform/mfc/gdi_objects.h"

#include <string>

namespace olza::xsecobs {

class MemoScreen : public TDialog {
public:
    // memo: the current memo; on OK the composed one.
    MemoScreen(const MemoCode& code, std::u16string caption, std::u16string* memo, CWnd* parent = nullptr);
    BOOL OnInitDialog() override;
    void OnOK() override;

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void Compose();

    const MemoCode& m_code;
    std::u16string m_caption;
    std::u16string* m_memo;
    TEditDbl m_height, m_width, m_length;
    CBitmap m_picture;
    bool m_ready = false;
};

// The current-condition menu (137) at a screen point: the code chosen, then screen 139 with it;
// true when a memo was composed into *memo.
bool ChooseConditionMemo(CWnd* parent, int x, int y, std::u16string* memo);

} // namespace olza::xsecobs
