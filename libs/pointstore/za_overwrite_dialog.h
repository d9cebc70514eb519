#pragma once
// "上書き確認": the question JZaPutXY asks before it replaces stored X and Y, with the point in
// the caption and a box that stops the question from being asked again.

#include "libs/formkit/tdialog.h"
#include "libs/pointstore/boxes.h"

#include <string>

namespace olza::pointstore {

class ZaOverwriteDialog : public TDialog {
public:
    ZaOverwriteDialog(int number, std::u16string name);

    BOOL OnInitDialog() override;
    // Whether "以降、本画面を表示しない。" was ticked when the screen closed.
    bool dont_ask_again() const { return m_dont_ask; }

protected:
    void OnDontAskClicked();

    DECLARE_MESSAGE_MAP()

private:
    int m_number;
    std::u16string m_name;
    bool m_dont_ask = false;
};

} // namespace olza::pointstore
