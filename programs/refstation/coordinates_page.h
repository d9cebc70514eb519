#pragma once
// The base coordinates page (146), last of the set-up wizard: the base point's position typed as
// plane coordinates or as latitude and longitude, or taken from the receiver's single-point
// position. An RTK base's position is checked against the receiver's and sent to it ("転送");
// the base is registered when the receiver confirms the transfer (notification 201). A VRS base
// is registered at once ("完了").

#include "programs/refstation/base_transfer.h"
#include "programs/refstation/coordinate_entry.h"
#include "programs/refstation/page.h"

#include "libs/formkit/tedit_number.h"

namespace olza::refstation {

// Posted by the page to itself (kWmBasePage, wParam the action).
enum CoordinatesAction : int { kActionSinglePoint = 0, kActionRegister = 1 };

class CoordinatesPage : public BasePage {
public:
    explicit CoordinatesPage(BaseDraft& draft);
    BOOL OnInitDialog() override;

protected:
    LRESULT OnGnss(WPARAM code, LPARAM datum) override;
    LRESULT OnAction(WPARAM action, LPARAM);
    void OnSingle();
    void OnFinish();
    DECLARE_MESSAGE_MAP()

private:
    void Fill(const gnsscommon::Position& p);
    // The fields into the draft's position; false after the message, the field focused.
    bool ReadFields();
    void TakeSinglePoint();
    void Register();
    void EnableFinish();

    BaseDraft& m_draft;
    PositionWatch m_positions;
    TEditDbl m_x, m_y, m_elev, m_ellipsoidal;
    TEditInt m_latDeg, m_latMin, m_lonDeg, m_lonMin;
    TEditDbl m_latSec, m_lonSec;
};

} // namespace olza::refstation
