#pragma once
// Dialog 658: the observation panel over the map. So far it starts the observation (the
// reduction's settings read again, the position marker and the track, the caption with the
// point ordinal, the function menu by command and radio, the reference point of VRS, the link's
// mode and the host's GPS button), hides with "_", stops on Esc and tells the end once.

#include "plugins/satplot/call_control.h"

#include "libs/formkit/tdialog.h"
#include "libs/formkit/tedit_number.h"

#include "platform/mfc/menu.h"

namespace olza::satplot {

class GpsObsDialog : public TDialog {
public:
    explicit GpsObsDialog(CWnd* owner);
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnOK() override {}
    void OnCancel() override;

    void Start();
    void Toggle();
    int FunctionMenu() const { return m_menu; }
    int RadioKind() const { return m_radio; }
    int LastStored() const { return m_lastStored; }

    int TrackCount() const { return m_trackCount; }
    // Self-event 16: the survey line drawn again and the panel shown.
    void ShowWithLine();

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    // Notification 12: the marker and the track follow the receiver, the map keeps it in view.
    void OnPosition();
    // Notification 321: the registration result stored as a map point through the reduction.
    void OnRegistration();
    // "ＵＮＤＯ": the point and GNSS row of the last successful registration deleted.
    void Undo();
    // Notification 311: the network's reference point offered with its distance from here.
    void OnNetworkBase();
    void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    void Stop();
    void Caption();
    // The function (position 1 to 5) or auxiliary (6) submenu of menu 698 beside its button.
    void PopUp(int position, int button);
    void MenuItem(int id);
    void ChooseAttribute();

    TEditInt m_attribute;
    CallControl m_call;
    CMenu m_menus;
    int m_menu = 0;        // 1 to 5: the submenu of menu 698 that "機能" opens
    int m_radio = 0;       // 0 in DGPS
    int m_lastStored = 0;  // number of the point the last successful registration stored
    int m_lastRow = -1;    // its row in the map store's GNSS table
    bool m_asking = false; // the area question is open
    int m_ordinal = 1;
    int m_trackCount = 0;
    bool m_captionAcross = true; // the survey-line caption alternates, starting across the line
};

} // namespace olza::satplot
