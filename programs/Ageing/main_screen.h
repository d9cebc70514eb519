#pragma once
// The main screen (129): the number of test points, the two counts with their up-downs, the
// estimated test time, registration, start, end, and the "*.age" import and export.

#include "programs/Ageing/program.h"

#include "libs/formkit/tedit_number.h"

namespace olza::ageing {

class MainScreen : public AgeingScreen {
public:
    MainScreen();
    BOOL OnInitDialog() override;

protected:
    LRESULT OnInstrumentEvent(WPARAM, LPARAM) { return 0; }
    void OnSpin(UINT id, NMHDR* header, LRESULT* result);
    void OnFieldLeft() { ShowEstimate(); }
    void OnRegister();
    void OnStart();
    void OnEnd();
    void OnImport();
    void OnExport();
    DECLARE_MESSAGE_MAP()

private:
    // A field's value; an empty field is set to 1 first.
    int ValueOf(TEditInt& field);
    void StoreCounts();
    void ShowCount();
    void ShowEstimate();
    // Takes a count from a file: a value outside 1..999 leaves the field; the up-down clamps.
    void TakeCount(TEditInt& field, int spin, int value);

    TEditInt m_perPoint;
    TEditInt m_sets;
};

} // namespace olza::ageing
