#pragma once
// What screens 655 and 656 share: a known point keyed as plane coordinates or as latitude and
// longitude (with an ellipsoidal height or an elevation), taken from a map point, shown from a
// point of any kind and read back as a base record.

#include "plugins/satplot/coord_routines.h"

#include "libs/formkit/color_indicator.h"
#include "libs/formkit/tdialog.h"
#include "libs/formkit/tedit_number.h"

namespace olza::satplot {

class KnownPointForm : public TDialog {
public:
    KnownPointForm(UINT id, CWnd* owner);
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

    int HeightKind() const { return m_heightKind; }

protected:
    // Every field without a value.
    void ClearFields();
    void ShowPoint(const KnownPoint& p);
    // The entry as kind 0 or 2; false (after the message) when a value is missing.
    bool ReadEntry(KnownPoint* out);
    // The fields of the input method shown, 1049 offered, the method saved; the focus to the first field.
    void ApplyInputMethod();
    void EnableByLink(int id);
    // The single-point position may be asked for: a position was notified since the link came up.
    static bool PositionKnown();

    void OnActivate(UINT state, CWnd* other, BOOL minimised);
    void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    void Pick();
    void FlipHeightKind();
    int InputMethod() const;

    TEditDbl m_x, m_y, m_elevation, m_latS, m_lonS, m_height;
    TEditInt m_latD, m_latM, m_lonD, m_lonM;
    formkit::ColorIndicator m_datum, m_geoid;
    int m_heightKind = 1; // 1 ellipsoidal height, 0 elevation
};

} // namespace olza::satplot
