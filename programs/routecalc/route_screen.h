#pragma once
// The base of the route program's main and method screens: a TDialog over the one route state
// that Enter and Esc never close (a screen ends only through its buttons), with the boxes and
// point-pair steps every screen of the program uses.

#include "programs/routecalc/route_state.h"

#include "libs/formkit/point_fields.h"
#include "libs/formkit/tdialog.h"

namespace olza::routecalc {

// The empty marks the fields hold, and the limit of radii, parameters and lengths.
inline constexpr double kNoValue = 1.0e9;
inline constexpr int kNoNumber = 999999999;
inline constexpr double kValueLimit = 99999.9999;

// Results the screens end with.
inline constexpr int kBack = 1;
inline constexpr int kEnd = 2;

class RouteScreen : public TDialog {
public:
    RouteScreen(UINT id, RouteState& route) : TDialog(id), m_route(route) {}
    void OnOK() override {}
    void OnCancel() override {}

protected:
    // "入力エラー" with the stop icon.
    void InputError(const char16_t* text);
    // The store's write error box.
    void WriteError();
    // A question titled "計算確認" (OK and Cancel): true for OK.
    bool AskCalc(const char16_t* text);
    // The coordinate entry screen of the pair's point; an empty number does nothing.
    static void CoordinateInput(TEditPno& number, TEditPnm& name);
    // The field's value, or 0 when it is empty.
    static double ValueOrZero(TEditDbl& field);

    RouteState& m_route;
};

// The route's pitch in whole metres as the fields' limits use it (1 when none is set yet).
int PitchOf(const RouteState& route);

} // namespace olza::routecalc
