#pragma once
// TsInputEdit: the edit field of the library's screens. Taking the focus switches the keypad's
// multi-tap letters off; a half-second hold opens the input-panel menu at the field's top-left
// corner; a double tap toggles the input panel when the double-tap setting is on.

#include "platform/mfc/edit.h"

class TsInputEdit : public CEdit {
public:
    BOOL PreTranslateMessage(MSG* pMsg) override;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};
