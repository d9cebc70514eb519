#pragma once
// SvyDialog: the total-station tab. The live measurement of the instrument in four display
// modes (AVD, AEh, LE%, XYZ), three pages of four function buttons opening the built-in
// functions as sub-pages, the point store on the record key in the XYZ mode, and the local end
// of the external-device link on the instrument's pass-through port. Made afresh each time its
// tab is selected: what it keeps between visits lives in the settings and program-wide records.

#include "shell/tstab/extlink/ext_link.h"
#include "shell/tstab/tgt_height_dialog.h"
#include "shell/tstab/ts_mode_dialog.h"
#include "shell/tstab/ts_modes.h"
#include "shell/tstab/ts_paint.h"
#include "shell/tstab/ts_settings.h"

#include "libs/cogokit/cogo_records.h"

#include "platform/mfc/form_view.h"
#include "platform/mfc/gdi_objects.h"

#include <array>
#include <memory>
#include <span>
#include <string>
#include <string_view>

namespace olza::tstab {
class SetupPages;
}

inline constexpr int kFunctionButton1 = 1049;
inline constexpr int kFunctionButton4 = 1052;
inline constexpr int kPointLabel = 1078;

namespace olza::tstab {
struct TabFunctionPages;
}

class SvyDialog : public CFormView {
    DECLARE_DYNCREATE(SvyDialog)
    friend class olza::tstab::extlink::TabLink;

public:
    SvyDialog();
    ~SvyDialog() override;

    void OnInitialUpdate() override;
    void OnDraw(CDC* pDC) override;

    // Frames and sends one reply; the port's result, -1 for an empty text, 0 when the cipher is
    // asked for and the channel is not ready.
    int SendFrame(std::string_view text, bool cipher);
    void StartMeasure(int count);
    int StoreExtObservation(std::string_view text);
    int StoreExtTarget(bool wide, std::string_view text);
    void SetExtItems(std::string_view text);
    void SetExtDeviceName(std::string_view name);
    void StopAndSendAngles();
    void ResetOutput(int shots);
    void SelectMode(int id);
    // The point of the last measurement stored under the next number and name; 0, or -1 when
    // nothing was stored.
    int StorePoint();

    int mode() const { return m_mode; }
    int function_page() const { return m_page; }
    int ave_count() const { return m_ave; }
    int protocol() const { return m_protocol; }
    int dist_kind() const { return m_distKind; }
    bool measuring() const { return m_measuring != 0; }
    bool record_requested() const { return m_recordRequest != 0; }
    bool nak_sent() const { return m_nakSent != 0; }
    int ha_at_last_distance() const { return m_haLastDistance; }
    const NCogoPoint& point() const { return m_point; }
    const olza::tstab::StationRecord& station() const { return m_station; }
    double target_height() const { return m_targetHeight; }
    CWnd* current_sub_page() const { return m_current; }
    // The station set-up and stakeout pages (templates 218 to 227).
    olza::tstab::SetupPages& setup_pages() const { return *m_setupPages; }
    int output_shots() const { return m_outputShots; }
    // 1 when the last distance was measured more than 3600" away from the current direction.
    bool IsDistanceStale() const;
    // The texts of the display's three lines as painted now.
    std::array<std::u16string, 3> DisplayLines() const;
    // Whether each line is greyed as stale now.
    std::array<bool, 3> GreyLines() const;

protected:
    HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
    void OnModeButton(UINT nID);
    void OnFunctionButton(UINT nID);
    LRESULT OnInstEvent(WPARAM wParam, LPARAM lParam);
    LRESULT OnPageRequest(WPARAM wParam, LPARAM lParam);
    void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    // A function button of a function page and what it opens (null: a page still to come).
    struct FunctionEntry {
        int page;
        int button;
        const char16_t* text;
        void (SvyDialog::*open)();
    };
    static std::span<const FunctionEntry> FunctionTable();

    void Layout();
    void PaintDisplay(HDC dc);
    void Repaint();
    void ReloadStation();
    void ReloadSettings();
    void OpenPassThrough();
    // The link's receive, from the tab's event and from a page that forwards it: a frame's box
    // runs a message loop that can deliver the next event, and receiving must not nest.
    void ReceiveOnce(void* context);
    void ComputePoint();
    bool PointIsValid() const;
    void UpdatePointLabel();
    void UpdatePageLabels();
    void OpenTsMode();
    void OpenTargetHeight();
    void OpenItemInput();
    void OpenStationMenu();
    void OpenStakeMenu();
    void OpenSetupPage(int type, int data);
    void ReportInstEvent(int code, int data);
    // The built-in measuring pages (functions/function_pages.cpp).
    olza::tstab::TabFunctionPages& FunctionPages();
    void CloseFunctionPages();
    void OpenMissingLine();
    void OpenRemoteHeight();
    void OpenTransform();
    void OpenCorner();
    void OpenCentre();
    void OpenOffsetStart(int kind);
    void OpenOffsetPage(int request);

    int m_mode = kModeAvd;
    int m_page = 0;
    RECT m_display{};
    std::array<RECT, 3> m_lines{};
    std::array<RECT, 4> m_xyzLines{};
    CFont m_fontLarge;
    CFont m_fontXyz;
    CFont m_fontButton;
    CFont m_fontChild;
    CBrush m_brushPage;
    CBrush m_brushSelected;
    CBrush m_brushMode;
    CBrush m_brushFunction;
    int m_ave = 0;
    int m_distKind = 0;
    int m_protocol = 0;
    CWnd* m_current = nullptr;
    TsModeDialog m_tsMode;
    olza::tstab::StationRecord m_station{};
    double m_targetHeight = 0.0;
    NCogoPoint m_point{};
    TgtHeightDialog m_tgtHeight;
    std::unique_ptr<olza::tstab::SetupPages> m_setupPages;
    std::unique_ptr<olza::tstab::extlink::Channel> m_channel;
    int m_outputShots = 0;
    int m_outputFlags[2]{};
    int m_outputCounter = 0;
    double m_outputBuffers[2][4]{};
    std::string m_replyText;
    std::string m_receive;
    int m_restart = 0;
    int m_reserved = 1;
    char m_address = 'C';
    int m_receiveGuard = 0;
    int m_recordRequest = 0;
    int m_secondRequest = 0;
    int m_joystick = 0;
    int m_measuring = 0;
    int m_handlerWord = 0;
    int m_nakSent = 1;
    int m_haLastDistance = -1;
    int m_angleStreaming = 0;
    bool m_charmapOpen = false;
    std::unique_ptr<olza::tstab::TabFunctionPages> m_functions;
    olza::tstab::PageBuffer m_pageBuffer;
};
