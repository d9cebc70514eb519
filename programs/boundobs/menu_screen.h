#pragma once
// The method menu (130): the number of stored sides, the four observation methods, the search
// and the figure of the stored sides, and the way back to the conditions.

#include "programs/boundobs/bound_screen.h"
#include "programs/boundobs/bound_work.h"

namespace olza::boundobs {

class BoundMenuDialog : public BoundScreen {
public:
    explicit BoundMenuDialog(BoundWork& work);
    BOOL OnInitDialog() override;

protected:
    void OnTwoSides() { Observe(0); }
    void OnDirect() { Observe(1); }
    void OnEccentric() { Observe(2); }
    void OnTape() { Observe(3); }
    void OnSearch();
    void OnFigure();
    void OnBack();
    void OnEnd();
    DECLARE_MESSAGE_MAP()

private:
    // A new side by the method (or the last stored one when the table is full).
    void Observe(int methodIndex);

    BoundWork& m_work;
};

} // namespace olza::boundobs
