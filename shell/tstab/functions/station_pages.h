#pragma once
// The station set-up pages of the total-station tab: the menu (218), the instrument height and
// known point (219), the back sight (220), the resection (221), the benchmark (222) and the
// station information (223, modal). They write the tab's station record and set the
// instrument's horizontal circle.

#include "shell/tstab/functions/stake_page.h"
#include "shell/tstab/ts_settings.h"

#include "libs/cogokit/cogo_records.h"
#include "libs/formkit/tedit_dms.h"
#include "libs/formkit/tedit_number.h"

#include <array>
#include <optional>

namespace olza::tstab {

// What every station set-up page shares: the title.
class StationPage : public StakePage {
public:
    using StakePage::StakePage;

protected:
    const char16_t* Title() const override { return u"器械設置"; }
};

class StnMenuDialog : public StationPage {
public:
    StnMenuDialog();
    BOOL OnInitDialog() override;

protected:
    void PaintContent(HDC) override {}
    void OnFunction(int id) override;
    void OnChoice(UINT nID);
    DECLARE_MESSAGE_MAP()
};

class StnHeightDialog : public StationPage {
public:
    StnHeightDialog();
    void SetKnownPoint(int known) { m_known = known; }
    BOOL OnInitDialog() override;
    // 0 stored (and the tab told), -1 an input refused.
    int Apply();

protected:
    void PaintContent(HDC) override {}
    void OnFunction(int id) override;

private:
    int m_known = 0;
    TEditDbl m_height;
    TEditDbl m_x;
    TEditDbl m_y;
    TEditDbl m_z;
};

class StnBackDialog : public StationPage {
public:
    StnBackDialog();
    BOOL OnInitDialog() override;
    int step() const { return m_step; }
    // The direction angle in whole seconds; -1 while the input gives none.
    int direction() const { return m_direction; }

protected:
    void PaintContent(HDC dc) override;
    void OnFunction(int id) override;
    void OnMethod(UINT nID);
    void OnFieldLeft();
    DECLARE_MESSAGE_MAP()

private:
    void CalcBackAngle();
    int m_step = 0;
    int m_method = 0;
    StationRecord m_station{};
    int m_direction = -1;
    TEditDbl m_x;
    TEditDbl m_y;
    TEditDms m_angle;
};

class StnInfoDialog : public StationPage {
public:
    StnInfoDialog();
    // Runs the page modally inside the instrument keyboard hold: 1 store, 2 leave, 4 back.
    int ShowStation(const StationRecord& station, int mode);
    BOOL OnInitDialog() override;
    void ClosePage() override;

protected:
    void PaintContent(HDC) override {}
    void OnFunction(int id) override;

private:
    bool CheckLimits();
    StationRecord m_station{};
    int m_mode = 0;
};

// The benchmark inputs the resection and the benchmark page share: the known elevation, the
// instrument height and the target height in three fields one after the other, the vertical
// distance measured to the benchmark, and the station Z they give.
class BenchmarkInputs {
public:
    struct Missing {
        const char16_t* text;
        int control;
    };
    // The fields from first on, starting from the stored instrument height and target height.
    void Link(TDialog& page, int first);
    // The three values taken; the message and control of the first empty field instead.
    std::optional<Missing> Take();
    void Focus() { m_bm.SetFocus(); }
    double StationZ() const;
    double instrument_height() const { return m_instrumentHeight; }
    double target_height() const { return m_targetHeight; }
    double vd = 0.0;

private:
    int m_first = 0;
    double m_benchmark = 999999999.0;
    double m_instrumentHeight = 0.0;
    double m_targetHeight = 0.0;
    TEditDbl m_bm;
    TEditDbl m_ih;
    TEditDbl m_th;
};

// What the resection and the benchmark page share: the steps, the averaging count of the
// distance measurements, the benchmark inputs, the station information page to confirm with,
// and a close that stops a running measurement.
class BenchmarkPage : public StationPage {
public:
    using StationPage::StationPage;
    void ClosePage() override;
    int step() const { return m_step; }

protected:
    // Back to the first step with the averaging count of the settings.
    void Restart();
    int m_step = 0;
    int m_ave = 0;
    BenchmarkInputs m_bench;
    StnInfoDialog m_info;
};

class StnResectDialog : public BenchmarkPage {
public:
    StnResectDialog();
    void SetThreePoints(int three) { m_three = three; }
    BOOL OnInitDialog() override;
    double station_x() const { return m_stationX; }
    double station_y() const { return m_stationY; }

protected:
    void PaintContent(HDC dc) override;
    void OnFunction(int id) override;
    void OnInstrument(int code, int data) override;
    void OnPageRequest(int type, int data) override;
    void OnOrient(UINT nID);
    DECLARE_MESSAGE_MAP()

private:
    void Layout();
    void Advance(bool skip);
    void Back();
    bool Resect();
    void Confirm(const StationRecord& record, bool withHeight);
    void TakeSighting(int ha, double hd);
    int m_three = 0;
    std::array<NCogoPoint, 3> m_known{};
    std::array<int, 3> m_angles{};
    std::array<double, 3> m_distances{};
    double m_stationX = 0.0;
    double m_stationY = 0.0;
    TEditDbl m_x;
    TEditDbl m_y;
};

class StnBmDialog : public BenchmarkPage {
public:
    StnBmDialog();
    BOOL OnInitDialog() override;

protected:
    void PaintContent(HDC dc) override;
    void OnFunction(int id) override;
    void OnInstrument(int code, int data) override;
    void OnPageRequest(int type, int data) override;

private:
    void Layout();
    void Advance();
};

} // namespace olza::tstab
