#pragma once
// The two panels of the main screen: the chosen base's coordinates (131), in the plane or the
// latitude-longitude view with its height kind, and its receiver (132) with the detail text.

#include "programs/refstation/base_views.h"

#include "libs/formkit/tdialog.h"
#include "platform/mfc/combo_box.h"

#include <optional>
#include <string>

namespace olza::refstation {

class CoordinatePanel : public TDialog {
public:
    CoordinatePanel();
    BOOL OnInitDialog() override;
    void OnOK() override {}
    void OnCancel() override {}
    // The base to show; none clears the panel.
    void Show(const std::optional<records::BaseStationRec>& rec);
    bool ShowsElevation() const { return m_elevation; }

protected:
    void OnViewChange();
    void OnHeightKind();
    DECLARE_MESSAGE_MAP()

private:
    void Redisplay();
    CComboBox m_view;
    std::optional<records::BaseStationRec> m_rec;
    bool m_elevation = false; // the latitude-longitude view shows the elevation
};

class ReceiverPanel : public TDialog {
public:
    ReceiverPanel();
    void OnOK() override {}
    void OnCancel() override {}
    // The base to show, with its part for the registration time; none clears the panel.
    void Show(const std::optional<records::BaseStationRec>& rec, int32_t part);

protected:
    void OnDetails();
    DECLARE_MESSAGE_MAP()

private:
    std::u16string m_details;
};

} // namespace olza::refstation
