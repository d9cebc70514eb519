#pragma once
// The choice of the set-up method (132) for a new set-up: TS direct, TS indirect or level, each
// going on to the set-up screen; 検索 picks another set-up.

#include "programs/xsecobs/screen_base.h"

namespace olza::xsecobs {

class MethodScreen : public XsecScreen {
public:
    MethodScreen();
    BOOL OnInitDialog() override;

protected:
    void OnTsDirect() { Choose(0); }
    void OnTsIndirect() { Choose(1); }
    void OnLevel() { Choose(2); }
    void OnEnd();
    void OnSearch();
    DECLARE_MESSAGE_MAP()

private:
    void Choose(int method);
    void WriteCounter();
};

} // namespace olza::xsecobs
