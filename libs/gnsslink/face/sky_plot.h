#pragma once
// SkyPlot: the polar diagram of the satellite dialog, an owner-drawn button whose face is the
// plot. North up, the horizon on the circle; a tap on a satellite selects its list row, and the
// click switches between the coloured and the plain style.

#include "libs/gnsslink/face/sky_geometry.h"
#include "libs/gnsslink/replies/satellite_data.h"
#include "platform/mfc/button.h"
#include "platform/mfc/list_ctrl.h"

#include <string>
#include <vector>

namespace olza::gnss {

struct SatPlotEntry {
    int32_t key = 0;
    int32_t x = 0, y = 0;
    RECT hit{};
    std::u16string name, mark;
    int32_t colour = 0;     // 0 SBAS red, 1 GLONASS blue, 2 GPS green
    int32_t system_bit = 0; // 1 << system
};

// The display options, kept for the whole process between openings of the dialog.
struct PlotOptions {
    int plain = 0;
    bool symbols = false;
    int shown_systems = 3;
};
PlotOptions& SavedPlotOptions();

class SkyPlot : public CButton {
public:
    SkyPlot();
    ~SkyPlot() override;
    // After the control is bound: the circle, the sun, the fonts and the saved options.
    void InitPlot(CListCtrl* list);
    void SetMaskCircle(int mask);
    // Rebuilds the entries from the receiver's satellites; true when their number changed.
    bool UpdateEntries(const std::vector<SatelliteRecord>& satellites);
    // The sun marker for the device's local time now.
    void UpdateSun();
    void PaintSkyPlot(HDC target);
    void RepaintNow();

    const PlotCircle& Circle() const { return m_circle; }
    const std::vector<SatPlotEntry>& Entries() const { return m_entries; }
    const SunMarker& Sun() const { return m_sun; }
    PlotOptions options;

    void DrawItem(LPDRAWITEMSTRUCT item) override;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    // A bitmap selected into a memory DC, kept between paints.
    struct Offscreen {
        HDC dc = nullptr;
        HBITMAP bitmap = nullptr;
        HGDIOBJ old = nullptr;
        SIZE size{};
        // True when it had to be made again (it was absent or of another size).
        bool fit(HDC target, int w, int h);
        void release();
    };
    // What the fixed part of the plot (rings, axes, mask circle, north mark) depends on.
    struct BackgroundKey {
        SIZE size{};
        int plain = 0;
        bool mask_valid = false;
        RECT mask{};
        RECT plot{};
        POINT centre{};
        HIMAGELIST strip = nullptr;
        bool operator==(const BackgroundKey&) const;
    };
    BackgroundKey background_key(int w, int h) const;
    void paint_background(HDC dc, const RECT& client) const;
    void paint_satellites(HDC dc) const;
    CListCtrl* m_list = nullptr;
    Offscreen m_memory;     // the whole plot, copied to the screen at once
    Offscreen m_background; // the fixed part, drawn again only when its key changes
    BackgroundKey m_background_key;
    HIMAGELIST m_strip = nullptr;
    PlotCircle m_circle;
    std::vector<SatPlotEntry> m_entries;
    SunMarker m_sun;
    RECT m_mask{};
    bool m_mask_valid = false;
    HFONT m_text_font = nullptr;
    HFONT m_label_font = nullptr;
};

// The satellite list's operations: the row keys are the satellite ids.
int SelectedKey(CListCtrl& list);
void MarkRows(CListCtrl& list);
void SweepRows(CListCtrl& list);
int CompareKeys(LPARAM a, LPARAM b, LPARAM);
int SelectKey(CListCtrl& list, int key);
// Brings the rows up to date in place, keeping the selected satellite selected.
void UpdateSatelliteList(CListCtrl& list, const std::vector<SatelliteRecord>& satellites);

} // namespace olza::gnss
