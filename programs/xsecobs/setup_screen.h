#pragma once
// The instrument set-up (142) of the current set-up: TS direct on a point of the line, TS
// indirect on a sighted backsight (its line set up in two passes: the backsight, then a sighted
// point on the line), or a level on a backsight height. 次へ> writes the set-up record and opens
// the observation; a refused check or write keeps this screen.

#include "programs/xsecobs/line_check.h"
#include "programs/xsecobs/screen_base.h"

#include "common/records/xsec_records.h"
#include "libs/formkit/tcombo_values.h"
#include "libs/formkit/tedit_dms.h"
#include "libs/formkit/tedit_number.h"

namespace olza::xsecobs {

class SetupScreen : public XsecScreen {
public:
    SetupScreen();
    BOOL OnInitDialog() override;

protected:
    void BeforeDestroy() override;
    LRESULT OnInstrument(WPARAM code, LPARAM datum);
    LRESULT OnRecord(WPARAM, LPARAM);
    void OnLineOn();
    void OnLeaveTarget();
    void OnEnd();
    void OnSearch();
    void OnDelete();
    void OnBack();
    void OnNext();
    DECLARE_MESSAGE_MAP()

private:
    void Fill();
    void Layout();
    void StopAll();
    void LineOff();
    // The connection and width checks of a line check; false to stop.
    bool LineReady();
    enum class LineStart { Keep, New, Off };
    // The previous line of this kind kept, a new one to sight, or the line check turned off.
    LineStart AskLine(XsecLine::State kind, const char16_t* startText);
    bool SetDirectLine();
    // false to stop; *waiting when the first pass has started the line measurement.
    bool SetIndirectLine(bool* waiting);
    void KeepLineSettings();
    void Step();

    records::XsecSetupRecord m_rec{};
    bool m_stored = false;
    bool m_pending = false; // the second pass of an indirect line awaits its distance
    int m_trigger = 0;
    TComboStr m_point;
    TEditDbl m_ih, m_back, m_sd, m_width;
    TComboDbl m_target;
    TEditDms m_ha, m_va;
};

} // namespace olza::xsecobs
