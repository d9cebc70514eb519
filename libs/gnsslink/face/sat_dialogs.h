#pragma once
// The satellite information dialog (462: sky plot and list) and the satellite detail dialog
// (467: one satellite, stepped with 前 and 次 or typed by name, enabled or disabled).

#include "libs/gnsslink/face/child_dialog.h"
#include "libs/gnsslink/face/input_edit.h"
#include "libs/gnsslink/face/sat_texts.h"
#include "libs/gnsslink/face/sky_plot.h"

#include <optional>
#include <vector>

namespace olza::gnss {

class SatInfoDialog : public ChildDialog {
public:
    SatInfoDialog();
    ~SatInfoDialog() override;
    BOOL OnInitDialog() override;
    void EnableDetail(bool enable);
    void EnableGlonass(bool enable);
    void SetMaskCircle(int mask) { m_plot.SetMaskCircle(mask); }
    // The plot and the list from the receiver's satellites; plays the change sound.
    void UpdateSatellites(const std::vector<SatelliteRecord>& satellites);
    SkyPlot& Plot() { return m_plot; }
    CListCtrl& List() { return m_list; }
    bool PlotShown() const { return m_view_plot; }

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

private:
    void apply_view();
    void apply_checks();
    bool m_view_plot = true;
    SkyPlot m_plot;
    CListCtrl m_list;
    HIMAGELIST m_states = nullptr;
};

class SatDetailDialog : public ChildDialog {
public:
    SatDetailDialog();
    ~SatDetailDialog() override;
    BOOL OnInitDialog() override;

    // From the key of the selected row (or 0): the first satellite at that key or above.
    void ShowSatellite(int key);
    // The table's index of key (copied to the current entry), -1 when absent, 0 when empty.
    int FindSatellite(int key);
    void Refresh(bool with_edit);
    void SetTable(std::vector<TrackedSatellite> table) { m_table = std::move(table); }
    const TrackedSatellite& Current() const { return m_current; }

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
    void step(int direction);
    void name_left();
    TrackedSatellite m_current;
    std::vector<TrackedSatellite> m_table;
    GnssInputEdit m_name;
    HFONT m_bold = nullptr;
};

// The next key from current in direction (-1 前, +1 次) that the table holds, wrapping 75 ↔ 1;
// none after one full turn (a table with no satellite in 1..75).
std::optional<int> StepKey(const std::vector<TrackedSatellite>& table, int current, int direction);

} // namespace olza::gnss
