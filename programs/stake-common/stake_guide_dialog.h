#pragma once
// The measuring and guidance screen (135): for every distance result and angle change, where
// the prism stands against the stake point, as rows of text with arrows, a target figure with
// rings and a small plan; a beep when it is inside the tolerance; 測設済 stores the last
// measurement into the stake record. Modeless; painted off screen and copied in one step.

#include "programs/stake-common/stake_coord_obs_dialog.h"
#include "programs/stake-common/stake_coord_reg_dialog.h"
#include "programs/stake-common/stake_guide.h"
#include "programs/stake-common/stake_height_dialog.h"

#include "libs/formkit/tdialog.h"
#include "platform/mfc/gdi_objects.h"

#include <memory>
#include <string>

namespace olza::stake {

// The measurement 測設済 stores.
struct GuideLast {
    double targetHeight = 0;
    int reflectorMm = -1, ha = -1, va = -1;
    double slope = kGuideNone, longitudinal = kGuideNone, lateral = kGuideNone, vertical = kGuideNone;
};

class StakeGuideDialog : public TDialog {
public:
    StakeGuideDialog();
    ~StakeGuideDialog() override;
    BOOL OnInitDialog() override;
    void OnOK() override {}
    void OnCancel() override {}

    const GuideRows& Rows() const { return m_rows; }
    const GuideMark& Mark() const { return m_mark; }
    const GuideLast& Last() const { return m_last; }
    const std::u16string& InfoText() const { return m_info; }
    int TextMode() const { return m_textMode; }
    int FigureMode() const { return m_figureMode; }
    bool HasMeasuredPoint() const { return m_hasMeasured; }
    StakeMeasuredPoint MeasuredPoint() const;
    // The open child screens (nullptr when closed).
    StakeHeightDialog* HeightScreen() const { return m_heightScreen.get(); }
    ZaKanskDialog* ObserveScreen() const { return m_observeScreen.get(); }
    // The figure's centre and ring unit, in client pixels.
    POINT FigureCentre() const { return m_centre; }
    int RingUnit() const { return m_unit; }
    // The top-left of a guidance row's icon (row 0..2).
    POINT IconAt(int row) const;

    // One event 22 as the instrument sends it: the result handled, rows, figure, repaint.
    void OnResult();
    // Draws the whole client area into dc (off screen first, then one copy).
    void Paint(HDC dc);

protected:
    void OnAbort();
    void OnRotate();
    void OnInfo();
    void OnDone();
    void OnVideo();
    void OnTextMode();
    void OnFigureMode();
    void OnCoord();
    void OnHeight();
    void OnRegister();
    void OnObserve();
    LRESULT OnChildDone(WPARAM, LPARAM child);
    void OnPaint();
    void OnDestroy();
    BOOL OnEraseBkgnd(CDC*) { return TRUE; }
    HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT kind);
    LRESULT OnInstrumentEvent(WPARAM code, LPARAM);
    DECLARE_MESSAGE_MAP()

private:
    void Target();
    void BuildInfo();
    void HandleResult();
    GuideReading Reading() const;
    void Update();
    // The three ring labels for the current zoom level.
    void ShowRingLabels();
    void Redraw();
    void PaintText(HDC dc);
    void PaintPlan(HDC dc);
    void PaintFigure(HDC dc);

    bool m_plan = false; // a program of its own stake list: plan only, two rows
    int m_cond2 = 0, m_cond3 = 0, m_cond4 = 0;
    double m_tolerance = 0;
    int m_decimals = 3;
    int m_textMode = 1, m_figureMode = 0;
    int m_ha = 0, m_za = -1;
    double m_hd = 0, m_vd = kGuideNone;
    double m_station[3]{}, m_backsight[2]{}, m_stake[2]{}, m_measured[3]{};
    bool m_hasMeasured = false, m_measuredZ = false;
    bool m_registering = false;
    std::unique_ptr<StakeHeightDialog> m_heightScreen;
    std::unique_ptr<ZaKanskDialog> m_observeScreen;
    int m_backsightAzimuth = 0;
    GuideRows m_rows;
    GuideMark m_mark;
    GuideLast m_last;
    std::u16string m_info;
    RECT m_textPanel{}, m_planPanel{}, m_planArea{}, m_figurePanel{};
    RECT m_row[3]{};
    POINT m_centre{};
    int m_unit = 0;
    CFont m_font, m_legendFont, m_ringFont;
    HIMAGELIST m_images[3]{};
};

} // namespace olza::stake
