#pragma once
// The run choice (140) and the set-up method of a new TP (141).

#include "programs/profobs/screen_base.h"

namespace olza::profobs {

class RunScreen : public ProfScreen {
public:
    RunScreen();
    BOOL OnInitDialog() override;

protected:
    void OnOutbound();
    void OnReturn();
    void OnEnd();
    void OnBack();
    DECLARE_MESSAGE_MAP()
};

class TpMethodScreen : public ProfScreen {
public:
    TpMethodScreen();
    BOOL OnInitDialog() override;

protected:
    void OnTs();
    void OnLevel();
    void OnEnd();
    void OnSearch();
    void OnRelease();
    DECLARE_MESSAGE_MAP()
};

// 142 when the run's current TP is stored or an inserted slot, else 141.
void ProfShowTpScreen();
// "TP[%3d/%3d]": current TP + 1 and the run's TP count.
std::u16string ProfTpCounter();

} // namespace olza::profobs
