#pragma once
// The child pages of the registration screen (133): the base coordinates (134) with its plane
// (137) and latitude-longitude (138) entry, the antenna (135) and the receiver (136). Enter in a
// page's last field asks the screen for the next tab (kWmBasePage with the placeholder's id).

#include "programs/refstation/antenna_fields.h"
#include "programs/refstation/coordinate_entry.h"
#include "programs/refstation/receiver_fields.h"

#include "libs/formkit/tdialog.h"
#include "libs/formkit/tedit_number.h"

namespace olza::refstation {

// A child page: Enter and Escape do nothing but Enter in its last field.
class RegisterTab : public TDialog {
public:
    RegisterTab(UINT resource, HWND screen, int lastField)
        : TDialog(resource), m_resource(resource), m_screen(screen), m_lastField(lastField) {}
    UINT Resource() const { return m_resource; }
    void OnOK() override {}
    void OnCancel() override {}
    BOOL PreTranslateMessage(MSG* msg) override;
    // Focus on the first enabled, visible control with an id; false when there is none.
    bool FocusFirst();

private:
    UINT m_resource;
    HWND m_screen;
    int m_lastField;
};

class PlaneEntryPage : public RegisterTab {
public:
    explicit PlaneEntryPage(HWND screen);
    BOOL OnInitDialog() override;
    void Fill(const PageValues& v);
    PlaneFields Fields();
    void Focus(int field);

private:
    TEditDbl m_x, m_y, m_elev;
};

class LatLonEntryPage : public RegisterTab {
public:
    explicit LatLonEntryPage(HWND screen);
    BOOL OnInitDialog() override;
    void Fill(const PageValues& v);
    LatLonPageFields Fields();
    void Focus(int field);
    HeightKind Kind() const { return m_kind; }

protected:
    void OnHeightKind();
    DECLARE_MESSAGE_MAP()

private:
    void ShowKind();
    TEditInt m_latDeg, m_latMin, m_lonDeg, m_lonMin;
    TEditDbl m_latSec, m_lonSec, m_height;
    HeightKind m_kind = HeightKind::Ellipsoidal;
};

class BaseInfoTab : public RegisterTab {
public:
    explicit BaseInfoTab(HWND screen);
    BOOL OnInitDialog() override;
    void Fill(const gnsscommon::Position& p);
    // The shown entry page read; on failure the message is shown and the field focused.
    bool Read(gnsscommon::Position* out);
    bool AlsoStore() const;
    bool FocusFirst();

private:
    PlaneEntryPage m_plane;
    LatLonEntryPage m_latLon;
};

class AntennaTab : public RegisterTab {
public:
    explicit AntennaTab(HWND screen);
    BOOL OnInitDialog() override;
    AntennaFields& Fields() { return m_fields; }

protected:
    void OnSerialDrop() { m_fields.OnSerialDrop(); }
    void OnHeightDrop() { m_fields.OnHeightDrop(); }
    void OnSerialChosen() { m_fields.OnSerialChosen(); }
    void OnHeightChosen() { m_fields.OnHeightChosen(); }
    void OnGuide() { m_fields.Guide(); }
    DECLARE_MESSAGE_MAP()

private:
    AntennaFields m_fields;
};

class ReceiverTab : public RegisterTab {
public:
    explicit ReceiverTab(HWND screen);
    BOOL OnInitDialog() override;
    ReceiverFields& Fields() { return m_fields; }

protected:
    void OnSerialDrop() { m_fields.OnSerialDrop(); }
    void OnSerialChosen() { m_fields.OnSerialChosen(); }
    DECLARE_MESSAGE_MAP()

private:
    ReceiverFields m_fields;
};

} // namespace olza::refstation
