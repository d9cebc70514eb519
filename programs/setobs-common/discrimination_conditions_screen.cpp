#include "programs/setobs-common/discrimination_conditions_screen.h"

#include "programs/setobs-common/point_discrimination.h"
#include "programs/setobs-common/setobs_resource.h"

#include "libs/prefstore/prefstore.h"
#include "platform/core/constants.h"
#include "platform/mfc/message_map_macros.h"
#include "platform/user/commctrl/updown.h"

#include <algorithm>

namespace olza::setobs {

namespace {

constexpr int kFields[2] = {IDC_DC_HORIZONTAL, IDC_DC_VERTICAL};
constexpr int kSpins[2] = {IDC_DC_HORIZONTAL_SPIN, IDC_DC_VERTICAL_SPIN};
const char16_t* const kKeys[2] = {u"AutoH", u"AutoV"};

} // namespace

BEGIN_MESSAGE_MAP(DiscriminationConditionsScreen, TDialog)
ON_NOTIFY_RANGE(UDN_DELTAPOS, IDC_DC_HORIZONTAL_SPIN, IDC_DC_VERTICAL_SPIN, OnSpin)
END_MESSAGE_MAP()

DiscriminationConditionsScreen::DiscriminationConditionsScreen() : TDialog(IDD_DISCRIMINATION_CONDITIONS) {}

BOOL DiscriminationConditionsScreen::OnInitDialog() {
    TDialog::OnInitDialog();
    ShowWindow(SW_SHOWMAXIMIZED);
    for (size_t i = 0; i < 2; ++i) {
        const int value = GetIntJkn(kKeys[i]);
        LinkEdit(m_fields[i], kFields[i], value, 0, kDiscriminationMaxTolerance, 3);
        m_spins[i].SubclassDlgItem(kSpins[i], this);
        m_spins[i].SetBase(10);
        m_spins[i].SetRange32(0, kDiscriminationMaxTolerance);
        m_spins[i].SetPos32(value);
    }
    return TRUE;
}

void DiscriminationConditionsScreen::OnSpin(UINT id, NMHDR* header, LRESULT* result) {
    // From the field's own value, so that a typed value is where the step starts.
    const auto* spin = reinterpret_cast<NMUPDOWN*>(header);
    const size_t i = id == IDC_DC_HORIZONTAL_SPIN ? 0 : 1;
    *result = 1;                            // the control's position is set here
    const int typed = m_fields[i].GetVal(); // a typed value not yet taken over counts
    if (m_fields[i].IsNull())
        return;
    const int value = std::clamp(typed + spin->iDelta, 0, kDiscriminationMaxTolerance);
    m_fields[i].SetVal(value);
    m_spins[i].SetPos32(value);
}

void DiscriminationConditionsScreen::OnOK() {
    // The caption's OK takes no focus: a typed value is read here, not when the field is left.
    for (size_t i = 0; i < 2; ++i)
        if (const int value = m_fields[i].GetVal(); !m_fields[i].IsNull())
            SetIntJkn(kKeys[i], value);
    EndDialog(IDOK);
}

} // namespace olza::setobs
