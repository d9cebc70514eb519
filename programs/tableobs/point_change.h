#pragma once
// "座標変更" (550): a map point's name and coordinates, Z only while "Ｚ値入力" is on.

#include "libs/formkit/tdialog.h"
#include "libs/formkit/tedit_number.h"
#include "libs/formkit/tedit_str.h"
#include "libs/geopane/geopane.h"

namespace olza::tableobs {

class ZahyoChg : public TDialog {
public:
    ZahyoChg(const MapPntRec& point, CWnd* parent);
    BOOL OnInitDialog() override;
    // Stays open while X, Y or (with the box on) Z is empty.
    void OnOK() override;
    const MapPntRec& point() const { return m_point; }

protected:
    void OnZToggled();
    DECLARE_MESSAGE_MAP()

private:
    void ShowZ();

    MapPntRec m_point;
    TEditInt m_number;
    TEditStr m_name;
    TEditDbl m_x, m_y, m_z;
};

} // namespace olza::tableobs
