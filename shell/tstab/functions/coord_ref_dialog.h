#pragma once
// CoordRefDialog: picks a point of the coordinate list by number or name and hands its X, Y
// (and, when asked, Z) to the screen that opened it. 999999999.0 marks a value not given.

#include "libs/formkit/point_fields.h"
#include "libs/formkit/tdialog.h"

class CoordRefDialog : public TDialog {
public:
    CoordRefDialog();
    // Set before DoModal: 1 the caller wants Z too.
    void SetWithZ(int withZ) { m_withZ = withZ; }
    BOOL OnInitDialog() override;
    void OnOK() override;

    double x() const { return m_x; }
    double y() const { return m_y; }
    double z() const { return m_z; }

protected:
    void ShowCoords();
    DECLARE_MESSAGE_MAP()

private:
    TEditPno m_number;
    TEditPnm m_name;
    int m_withZ = 0;
    double m_x = 999999999.0;
    double m_y = 999999999.0;
    double m_z = 999999999.0;
};

// Runs the dialog inside the instrument keyboard hold; true when a point was taken, with its X,
// Y and, when z is given, Z (999999999.0 for a point without a height).
bool PickPoint(double* x, double* y, double* z = nullptr);
