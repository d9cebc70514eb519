#pragma once
// Coordinate observation (143), opened from the measuring screen's 座標 menu: any point measured
// from the instrument point, its coordinates stored in the coordinate list and an observation
// record kept in the work record. Modeless; it reports back to the measuring screen with
// WM_USER+1 (lParam 143), which then closes it.

#include "programs/stake-common/stake_coord_reg_dialog.h"

#include "libs/formkit/point_fields.h"
#include "libs/formkit/tdialog.h"
#include "libs/formkit/tedit_dms.h"
#include "libs/formkit/tedit_number.h"

namespace olza::stake {

// What the measuring screen hands over: the instrument point (X, Y and, in 3D, the folded Z),
// the target height used and the backsight azimuth in arc-seconds.
struct StakeObserveFrom {
    double x = 0, y = 0, z = 0;
    double targetHeight = 0;
    int backsightAzimuth = 0;
};

class ZaKanskDialog : public TDialog {
public:
    ZaKanskDialog(HWND notify, const StakeObserveFrom& from);
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;

    // The measurement (angles 999999999, distances 999999999.0 when none).
    int HorizontalAngle() const { return m_ha; }
    int VerticalAngle() const { return m_va; }
    double Slope() const { return m_sd; }
    double HorizontalDistance() const { return m_hd; }
    double HeightDifference() const { return m_vd; }

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    LRESULT OnInstrumentEvent(WPARAM code, LPARAM);
    LRESULT OnRecordStep(WPARAM, LPARAM);
    DECLARE_MESSAGE_MAP()

private:
    void TakeAngles();
    void TakeDistances();
    void RefreshReflector();
    void Show();
    void Compute();
    int Register();

    HWND m_notify;
    StakeObserveFrom m_from;
    TEditPno m_no;
    TEditPnm m_name;
    TEditDms m_haField, m_vaField;
    TEditDbl m_sdField;
    int m_ha = 999999999, m_va = 999999999;
    double m_sd = 999999999.0, m_hd = 999999999.0, m_vd = 999999999.0;
    int m_reflectorMm = 0;
    int m_record = 0;
    bool m_hasXY = false;
    double m_x = 0, m_y = 0, m_z = 0;
};

} // namespace olza::stake
