#pragma once
// The element input pattern of the method screens: an editor of one list of the route that
// shows one element at a time, with a position counter, a six-button command column in two
// pages, registration with "次へ>", insertion, deletion, search, and the calculation followed
// by the confirmation figure. A method's screen gives its fields, how an element is shown,
// registered and compared, and its calculation.

#include "programs/routecalc/route_screen.h"

namespace olza::routecalc {

class ElemScreen : public RouteScreen {
public:
    int Position() const { return m_pos; }
    bool InsertMode() const { return m_insert; }

protected:
    ElemScreen(UINT id, RouteState& route, int limit) : RouteScreen(id, route), m_limit(limit) {}

    virtual int Count() const = 0;
    // Fills the fields from the element at p; false when it cannot be read.
    virtual bool ShowStored(int p) = 0;
    // Fills the fields of a position without an element.
    virtual void ShowNew(int p) = 0;
    // Registration: checks, stores, and on success advances (StoreDone); true when it advanced.
    virtual bool Register() = 0;
    // Whether the fields hold data not yet registered at the position.
    virtual bool Pending() = 0;
    // The method's calculation; its result.
    virtual int RunCalculation() = 0;
    virtual void EmptyForInsert() = 0;
    virtual int DeleteAt(int p) = 0;
    virtual const char16_t* DeleteQuestion() const = 0;
    virtual const char16_t* PendingQuestion() const = 0;
    // Where the focus goes after a move, an insertion or a registration; after a deletion.
    virtual void FocusAfterMove() = 0;
    virtual void FocusPoint() = 0;
    virtual int SearchKind() const = 0;
    virtual int SearchFlag() const { return 1; }
    // "計算": by default the pending test, the question, the calculation and the figure.
    virtual void OnCalculate();

    // Shows position p: insert mode off, counter, fields, command column.
    void Show(int p);
    void UpdateColumn();
    // After a store: the list's answers (-99 full, -98 filled, other negatives a refused write)
    // and, when stored, the position advances. True when it advanced.
    bool StoreDone(int result, const char16_t* fullText, const char16_t* filledText);

    // Not OnCommand: that would hide the window's own.
    void OnCommandKey(UINT id);
    DECLARE_MESSAGE_MAP()

protected:
    int m_pos = 0;
    bool m_insert = false;
    bool m_page2 = false;
    const int m_limit;
};

// The figure after a calculation, or the calculation's failure when it failed.
void ShowCalcOutcome(TDialog& screen, RouteState& route, int result);

} // namespace olza::routecalc
