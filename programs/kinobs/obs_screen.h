#pragma once
// The observation screen (137): the working page of the rover. It shows the receiver's position
// and two distances on every position the GNSS link notifies, lets the surveyor choose the
// observation type and the point, and on the GNSS window's record button checks the request,
// has the link collect the epochs and stores the result (obs_recording.cpp): the observation in
// the work record, the point in the coordinate list, the next point number.

#include "programs/kinobs/confirm_diagram.h"
#include "programs/kinobs/guidance_dialog.h"
#include "programs/kinobs/live_position.h"
#include "programs/kinobs/obs_rules.h"
#include "programs/kinobs/page.h"
#include "programs/kinobs/survey_line_dialog.h"

#include "programs/gnss-common/history_combo.h"
#include "programs/gnss-common/indicator_button.h"

#include "common/records/rtk_records.h"
#include "libs/formkit/point_fields.h"
#include "libs/formkit/tedit_number.h"
#include "platform/mfc/combo_box.h"
#include "platform/mfc/gdi_objects.h"

#include <cstdint>
#include <string>

namespace olza::kinobs {

// The observations one base station takes at most.
inline constexpr int kObservationLimit = 500;

class ObsScreen : public RoverPage {
public:
    ObsScreen();
    BOOL OnInitDialog() override;

    // Read by tests.
    int ButtonPage() const { return m_page; }
    int FixCount() const { return m_fixCount; }
    bool EndPointNext() const { return m_endPointNext; }
    bool UndoEnabled() const;
    ConfirmDiagram& Diagram() { return m_diagram; }
    SurveyLineDialog& LineDialog() { return m_lineDialog; }
    GuidanceDialog& Guidance() { return m_guidance; }

protected:
    LRESULT OnGnss(WPARAM code) override;
    void OnPageButton(UINT id);
    void OnDisplaySwitch();
    void OnTrackingSound();
    void OnSavePoints();
    void OnSearch();
    void OnUndo();
    void OnAbandonCheck();
    void OnAttributeList();
    void OnAttributeDrop();
    void OnAttributeChosen();
    void OnAttributeLeft();
    void OnTypeChanged();
    void OnStartEnd();
    LRESULT OnDiagNotify(WPARAM code, LPARAM number);
    LRESULT OnLineNotify(WPARAM code, LPARAM);
    LRESULT OnGuideNotify(WPARAM code, LPARAM target);
    void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    // Display.
    void ShowLabels();
    void ShowButtonPage();
    void ShowPosition(bool have, double x, double y, double value1, double value2);
    void ShowBaseText();
    void ShowCheckProgress();
    void ResetInitCheck();
    void ShowPointEntry(bool edits);
    void FillTypeList();
    void LoadNextPoint();
    void OnPosition(WPARAM code);
    void OnNetworkBase();
    void ShowBaseInDiagram();
    bool ChildShown() const;
    void SurveyLineChanged();
    void SurveyLineOff();
    void EndScreen();

    // Recording (obs_recording.cpp).
    void AcceptRecordRequest();
    void StoreObservation();
    bool ConfirmCheckPair(const records::RtkObsRec& rec);
    void AfterStored(const records::RtkObsRec& rec, const std::u16string& name);
    void BuildPointList(int select);
    void BuildBaselineList();
    // Quasi-simultaneous observation of baselines (VRS only).
    bool Quasi() const;
    void SetEndPointNext(bool end);
    bool AcceptBaseline(int type, int32_t number);
    void UndoBaseline(const records::RtkObsRec& rec, const std::u16string& name);
    std::u16string TypeText(int index) const;
    void Undo();
    void SearchPoint();
    int SelectedListNumber() const;
    bool SelectedItemDone() const;
    void EnableUndo(bool on);
    int32_t BaseNumber() const;

    int m_page = 1;
    LivePosition m_pos;
    // What the position statics show (plane X, Y and the two distances), for a redisplay.
    struct Shown {
        bool have = false;
        double x = 0, y = 0, value1 = 0, value2 = 0;
    } m_shown;
    bool m_prevKnown = false;
    double m_prevLat = 0, m_prevLon = 0, m_prevHeight = 0;
    int32_t m_fixCount = 0;
    bool m_checkArmed = false, m_checkSecond = false;
    records::RtkObsRec m_checkFirst;
    bool m_recordBusy = false;
    int32_t m_lastDate = 0;
    int m_currentType = 0;
    bool m_endPointNext = false;
    OverDistanceWarning m_overDistance;
    bool m_baseShown = false;
    bool m_virtualBase = false; // a virtual reference point was registered on this screen

    TEditPno m_no;
    TEditPnm m_name;
    TEditInt m_attribute;
    CComboBox m_types, m_points;
    gnsscommon::IndicatorButton m_startEnd; // cyan for the start point, magenta for the end
    gnsscommon::HistoryCombo m_history;
    CFont m_bold;
    ConfirmDiagram m_diagram;
    bool m_pickBusy = false; // the diagram waits for a pick
    SurveyLineDialog m_lineDialog;
    GuidanceDialog m_guidance;
    bool m_guiding = false;
    double m_guideX = 0, m_guideY = 0;
};

} // namespace olza::kinobs
