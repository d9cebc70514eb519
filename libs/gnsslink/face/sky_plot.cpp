/*
 * Paints the satellite sky plot in layers and keeps the satellite list in step by id. InitPlot
 * measures the circle first; SetMaskCircle, UpdateSun and UpdateEntries place their shapes from
 * it, so they must come after it. PaintSkyPlot copies a kept background into an offscreen bitmap,
 * draws satellites, sun and legend over it, and copies the result to the target. A press inside an
 * entry's hit square selects the list row with the same key. The list functions share the row's
 * item data, which holds the id and, during an update, the stale bit.
 */
#include "libs/gnsslink/face/sky_plot.h"

#include "libs/gnsslink/face/gdi_helpers.h"
#include "libs/gnsslink/face/gnss_resource.h"
#include "libs/gnsslink/face/sat_texts.h"
#include "platform/core/constants.h"
#include "platform/gdi/gdi.h"
#include "platform/kernel/time.h"
#include "platform/user/bitmap_resource.h"
#include "platform/user/commctrl/imagelist.h"
#include "platform/user/commctrl/listview.h"
#include "platform/user/rects.h"
#include "platform/user/resource.h"
#include "platform/user/user.h"

namespace olza::gnss {

namespace {

// Indexed by SatPlotEntry::colour, so the order must match the numbers colour_index returns.
constexpr COLORREF kSystemColours[3] = {RGB(255, 0, 0), RGB(0, 0, 255), RGB(0, 192, 0)};

// A system that is neither GPS nor GLONASS falls to 0, which keeps the result within the
// three-entry colour and brush tables.
int colour_index(int32_t system) {
    return system == kGps ? 2 : system == kGlonass ? 1 : 0;
}

// A pen or brush selected for one drawing step and put back after it.
class Selected {
public:
    // Pass owned as false for stock objects and for fonts or brushes that must outlive the step;
    // they are deselected but not deleted.
    Selected(HDC dc, HGDIOBJ object, bool owned) : m_dc(dc), m_object(object), m_owned(owned) {
        m_old = SelectObject(dc, object);
    }
    ~Selected() {
        // The former object goes back first, because GDI does not delete a pen or brush properly
        // while it is selected into a DC.
        SelectObject(m_dc, m_old);
        if (m_owned)
            DeleteObject(m_object);
    }
    // A copy would restore and delete the same object a second time.
    Selected(const Selected&) = delete;
    Selected& operator=(const Selected&) = delete;

private:
    HDC m_dc;
    HGDIOBJ m_object;
    HGDIOBJ m_old;
    bool m_owned;
};

// Uses the pen and brush already selected in the DC. The long axis spans 16 pixels and the short
// one 8, centred on the point: upright at (50, 20) it runs from y 12 to 28 and from x 46 to 54.
void diamond(HDC dc, int x, int y, bool vertical) {
    POINT p[4];
    if (vertical) {
        p[0] = {x, y - 8};
        p[1] = {x - 4, y};
        p[2] = {x, y + 8};
        p[3] = {x + 4, y};
    } else {
        p[0] = {x - 8, y};
        p[1] = {x, y + 4};
        p[2] = {x + 8, y};
        p[3] = {x, y - 4};
    }
    Polygon(dc, p, 4);
}

void line(HDC dc, int x1, int y1, int x2, int y2) {
    MoveToEx(dc, x1, y1, nullptr);
    LineTo(dc, x2, y2);
}

} // namespace

// InitPlot copies from this object, so a later change to a plot's own options does not reach it by
// itself.
PlotOptions& SavedPlotOptions() {
    static PlotOptions options;
    return options;
}

SkyPlot::SkyPlot() = default;

SkyPlot::~SkyPlot() {
    m_memory.release();
    m_background.release();
    if (m_strip != nullptr)
        ImageList_Destroy(m_strip);
    if (m_text_font != nullptr)
        DeleteObject(m_text_font);
    if (m_label_font != nullptr)
        DeleteObject(m_label_font);
}

// The window must exist already, as the circle comes from its client rectangle and the fonts from
// its parent. The circle is not measured again on painting, so a resized control needs another
// measurement to move its plot.
void SkyPlot::InitPlot(CListCtrl* list) {
    m_list = list;
    m_strip = LoadStrip(IDB_PLOT_NORTH, 15, RGB(255, 255, 255));
    RECT client;
    GetClientRect(&client);
    m_circle = PlotCircleOf(client);
    m_entries.clear();
    UpdateSun();
    // A placeholder until SetMaskCircle runs; the flag keeps it from being drawn.
    m_mask = m_circle.plot;
    m_mask_valid = false;
    m_label_font = DialogFont(::GetParent(GetSafeHwnd()), 0);
    m_text_font = DialogFont(::GetParent(GetSafeHwnd()), 800);
    options = SavedPlotOptions();
}

// Paints nothing itself: the new rectangle changes the background key, so the next PaintSkyPlot
// redraws the fixed part.
void SkyPlot::SetMaskCircle(int mask) {
    m_mask = MaskRect(m_circle, mask);
    m_mask_valid = true;
}

void SkyPlot::UpdateSun() {
    SYSTEMTIME now{};
    GetLocalTime(&now);
    m_sun = SunMarkerOf(m_circle, SunAngle(now.wMonth, now.wDay, now.wHour, now.wMinute, now.wSecond));
}

// The result compares counts alone: eight satellites replaced by eight others give false, although
// names and positions may differ. False therefore does not mean that the plot looks the same.
bool SkyPlot::UpdateEntries(const std::vector<SatelliteRecord>& satellites) {
    const size_t before = m_entries.size();
    m_entries.clear();
    for (const SatelliteRecord& r : satellites) {
        // Records with flag 0 get no entry and do not count towards the result.
        if (r.flag == 0)
            continue;
        SatPlotEntry e;
        e.key = r.id;
        const POINT p = SkyPoint(m_circle, r.azimuth, r.elevation);
        e.x = p.x;
        e.y = p.y;
        // One square serves as disc outline, text box and tap target. A point at (100, 80) gives
        // left 88, top 68, right 112, bottom 92.
        e.hit = {p.x - 12, p.y - 12, p.x + 12, p.y + 12};
        e.name = SatCellText(r, 0);
        e.mark = SatCellText(r, -1);
        e.colour = colour_index(r.system);
        // The clamp keeps the shift defined and the result positive in 32 bits: system 1 gives 2,
        // a negative system gives 1, and anything above 30 shares the top bit.
        e.system_bit = 1 << std::clamp(r.system, 0, 30);
        m_entries.push_back(std::move(e));
    }
    UpdateSun();
    return m_entries.size() != before;
}

// True means the bitmap's contents are undefined and the caller must draw it afresh.
bool SkyPlot::Offscreen::fit(HDC target, int w, int h) {
    if (dc != nullptr && size.cx == w && size.cy == h)
        return false;
    release();
    dc = CreateCompatibleDC(target);
    // Made compatible with the target, not with the new memory DC, whose initial bitmap is
    // monochrome and would yield a monochrome one.
    bitmap = CreateCompatibleBitmap(target, w, h);
    old = SelectObject(dc, bitmap);
    size = {w, h};
    return true;
}

// The bitmap is deselected before it is deleted, and the DC goes last. The null handle then marks
// the buffer as absent, so a second call does nothing and fit builds a new one.
void SkyPlot::Offscreen::release() {
    if (dc == nullptr)
        return;
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
    dc = nullptr;
}

// The mask rectangles count only while a mask is shown; without one, a differing leftover
// rectangle causes no redraw.
bool SkyPlot::BackgroundKey::operator==(const BackgroundKey& o) const {
    const auto same = [](const RECT& a, const RECT& b) {
        return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
    };
    return size.cx == o.size.cx && size.cy == o.size.cy && plain == o.plain && mask_valid == o.mask_valid &&
           (!mask_valid || same(mask, o.mask)) && same(plot, o.plot) && centre.x == o.centre.x &&
           centre.y == o.centre.y && strip == o.strip;
}

// Whatever paint_background reads that can change must be in this key; otherwise the kept bitmap
// would go on showing the old state.
SkyPlot::BackgroundKey SkyPlot::background_key(int w, int h) const {
    return BackgroundKey{{w, h},        options.plain != 0,         m_mask_valid, m_mask,
                         m_circle.plot, {m_circle.cx, m_circle.cy}, m_strip};
}

// The rings, the axes, the mask circle and the north mark: what changes only with the options.
void SkyPlot::paint_background(HDC dc, const RECT& client) const {
    const bool plain = options.plain != 0;
    const RECT& plot = m_circle.plot;
    {
        // The braces end each step's pen and brush, so the next step starts from the DC's former
        // objects.
        Selected pen(dc, CreatePen(PS_SOLID, 1, RGB(0, 0, 0)), true);
        Selected brush(dc, CreateSolidBrush(plain ? RGB(255, 255, 255) : RGB(0, 255, 255)), true);
        Rectangle(dc, client.left, client.top, client.right, client.bottom);
    }
    {
        Selected pen(dc, CreatePen(PS_SOLID, 2, RGB(0, 0, 0)), true);
        Selected brush(dc, CreateSolidBrush(plain ? RGB(255, 255, 255) : RGB(192, 255, 192)), true);
        Ellipse(dc, plot.left, plot.top, plot.right, plot.bottom);
    }
    // Two filled rings, the larger first because the smaller is painted over it. With a plot 240
    // wide the insets are 40 and 80, giving diameters of 160 and 80, two thirds and one third of
    // the circle.
    if (!plain) {
        Selected pen(dc, CreatePen(PS_SOLID, 1, RGB(0, 0, 0)), true);
        const int pw = plot.right - plot.left, ph = plot.bottom - plot.top;
        {
            Selected brush(dc, CreateSolidBrush(RGB(255, 255, 192)), true);
            Ellipse(dc, plot.left + pw / 6, plot.top + ph / 6, plot.right - pw / 6, plot.bottom - ph / 6);
        }
        Selected brush(dc, CreateSolidBrush(RGB(255, 128, 255)), true);
        Ellipse(dc, plot.left + pw / 3, plot.top + ph / 3, plot.right - pw / 3, plot.bottom - ph / 3);
    }
    if (m_mask_valid) {
        Selected pen(dc, CreatePen(PS_DASH, 1, RGB(255, 0, 0)), true);
        // Hollow, so that the mask circle leaves the coloured rings visible inside it.
        Selected brush(dc, GetStockObject(HOLLOW_BRUSH), false);
        Ellipse(dc, m_mask.left, m_mask.top, m_mask.right, m_mask.bottom);
    }
    if (m_strip != nullptr)
        ImageList_Draw(m_strip, 0, dc, plot.right, 0, ILD_TRANSPARENT);
    const int cx = m_circle.cx, cy = m_circle.cy;
    if (!plain) {
        {
            Selected pen(dc, GetStockObject(BLACK_PEN), false);
            Selected brush(dc, GetStockObject(BLACK_BRUSH), false);
            diamond(dc, cx, plot.top, true);
            diamond(dc, cx, plot.bottom, true);
            diamond(dc, plot.left, cy, false);
            diamond(dc, plot.right, cy, false);
        }
        Selected pen(dc, CreatePen(PS_DASH, 1, RGB(0, 0, 0)), true);
        line(dc, cx, plot.top, cx, plot.bottom);
        line(dc, plot.left, cy, plot.right, cy);
    }
}

// Three looks: discs with the name in white, coloured names in the plain style, and coloured marks
// when symbols are on. Symbols suppress the discs even in the coloured style.
void SkyPlot::paint_satellites(HDC dc) const {
    if (m_entries.empty())
        return;
    const bool plain = options.plain != 0;
    Selected pen(dc, CreatePen(PS_SOLID, 1, RGB(0, 0, 0)), true);
    Selected brush(dc, GetStockObject(HOLLOW_BRUSH), false);
    const bool discs = !plain && !options.symbols;
    Selected font(dc, discs ? m_label_font : m_text_font, false);
    // White serves the text on discs; the other styles set a colour for each entry in the loop.
    const COLORREF before = SetTextColor(dc, RGB(255, 255, 255));
    // Made once per paint and shared by the entries. They stay null when no discs are drawn, which
    // the clean-up below checks.
    HBRUSH discs_of[3] = {};
    if (discs)
        for (int i = 0; i < 3; ++i)
            discs_of[i] = CreateSolidBrush(kSystemColours[i]);
    for (const SatPlotEntry& e : m_entries) {
        // With the default mask 3, systems 0 and 1 pass (bits 1 and 2), while system 2 has bit 4
        // and is skipped.
        if ((e.system_bit & options.shown_systems) == 0)
            continue;
        if (discs) {
            // Deselected again at the end of this block, so no disc brush is still in use when the
            // brushes are deleted below.
            Selected fill(dc, discs_of[e.colour], false);
            Ellipse(dc, e.hit.left, e.hit.top, e.hit.right, e.hit.bottom);
        } else {
            SetTextColor(dc, kSystemColours[e.colour]);
        }
        RECT r = e.hit;
        // Taking 2 pixels off the left moves the centre of the text 1 pixel to the right.
        r.left += 2;
        const std::u16string& text = options.symbols ? e.mark : e.name;
        DrawText(dc, text.c_str(), static_cast<int>(text.size()), &r,
                 DT_SINGLELINE | DT_CENTER | DT_VCENTER | DT_NOCLIP);
    }
    SetTextColor(dc, before);
    for (HBRUSH brush : discs_of)
        if (brush != nullptr)
            DeleteObject(brush);
}

void SkyPlot::PaintSkyPlot(HDC target) {
    RECT client;
    GetClientRect(&client);
    const int w = client.right - client.left, h = client.bottom - client.top;
    // Both bitmaps are kept between paints: the refresh comes every few seconds, and only the
    // satellites, the sun and the legend over them are drawn each time.
    m_memory.fit(target, w, h);
    const BackgroundKey key = background_key(w, h);
    // The fit must stand first: it creates the bitmap, and a differing key on the left would skip
    // it and leave nothing to draw into.
    if (m_background.fit(target, w, h) || !(key == m_background_key)) {
        // Transparent mode keeps the gaps of the dashed pens from being filled with the background
        // colour.
        const int old_mode = SetBkMode(m_background.dc, TRANSPARENT);
        paint_background(m_background.dc, client);
        SetBkMode(m_background.dc, old_mode);
        m_background_key = key;
    }
    HDC dc = m_memory.dc;
    // Covers the whole bitmap, which also wipes the satellites and sun of the previous paint.
    BitBlt(dc, 0, 0, w, h, m_background.dc, 0, 0, SRCCOPY);
    // The memory DC lives on between paints, so its text state is saved here and put back before
    // the final copy.
    const COLORREF old_text = GetTextColor(dc), old_back = GetBkColor(dc);
    const int old_mode = SetBkMode(dc, TRANSPARENT);
    paint_satellites(dc);
    {
        Selected pen(dc, CreatePen(PS_SOLID, 1, RGB(255, 0, 0)), true);
        Selected brush(dc, CreateSolidBrush(RGB(255, 0, 0)), true);
        Ellipse(dc, m_sun.disc.left, m_sun.disc.top, m_sun.disc.right, m_sun.disc.bottom);
        for (const auto& ray : m_sun.rays)
            line(dc, ray[0], ray[1], ray[2], ray[3]);
    }
    RECT legend{client.left + 2, client.bottom - 2 - 27, client.right - 2, client.bottom - 2};
    const char16_t* text = options.symbols ? u"○：GPS\n┼：GLONASS" : u"G：GPS\nR：GLONASS";
    DrawText(dc, text, -1, &legend, DT_WORDBREAK);
    SetBkMode(dc, old_mode);
    SetTextColor(dc, old_text);
    SetBkColor(dc, old_back);
    BitBlt(target, 0, 0, w, h, dc, 0, 0, SRCCOPY);
}

// Draws at once on the window's own DC without invalidating it. A hidden control is skipped and
// gets its picture through DrawItem when it is next shown.
void SkyPlot::RepaintNow() {
    if (GetSafeHwnd() == nullptr || !IsWindowVisible())
        return;
    HDC dc = ::GetDC(GetSafeHwnd());
    PaintSkyPlot(dc);
    ::ReleaseDC(GetSafeHwnd(), dc);
}

// The item's action and state are ignored, so the plot has no pushed or focused look.
void SkyPlot::DrawItem(LPDRAWITEMSTRUCT item) {
    PaintSkyPlot(item->hDC);
}

LRESULT SkyPlot::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_LBUTTONDOWN && m_list != nullptr) {
        // The coordinates are signed 16-bit values; without the casts a negative one would become
        // a large positive number.
        const POINT p{static_cast<int16_t>(LOWORD(lParam)), static_cast<int16_t>(HIWORD(lParam))};
        for (const SatPlotEntry& e : m_entries)
            if (p.x >= e.hit.left && p.x < e.hit.right && p.y >= e.hit.top && p.y < e.hit.bottom) {
                SelectKey(*m_list, e.key);
                // Where hit squares overlap, the earliest entry wins.
                break;
            }
    }
    // The press goes on to the button in either case, so its normal click still follows.
    return CButton::WindowProc(message, wParam, lParam);
}

// Gives 0 when no row is selected.
int SelectedKey(CListCtrl& list) {
    const int row = list.GetNextItem(-1, LVNI_SELECTED);
    return row < 0 ? 0 : static_cast<int>(list.GetItemData(row));
}

// First half of a mark and sweep: UpdateSatelliteList clears the bit on rows it meets again, and
// SweepRows deletes those that still carry it.
void MarkRows(CListCtrl& list) {
    for (int row = 0; row < list.GetItemCount(); ++row)
        list.SetItemData(row, list.GetItemData(row) | kStaleRowBit);
}

void SweepRows(CListCtrl& list) {
    // Runs from the end because deleting a row moves the following ones up by one index.
    for (int row = list.GetItemCount() - 1; row >= 0; --row)
        if (list.GetItemData(row) & kStaleRowBit)
            list.DeleteItem(row);
}

// Ascending by item data, which is the plain id once the marked rows are swept.
int CompareKeys(LPARAM a, LPARAM b, LPARAM) {
    return a < b ? -1 : 1;
}

// Compares with the plain id, so it finds no row that still carries the stale bit. Returns the
// row, or -1 when the key is absent.
int SelectKey(CListCtrl& list, int key) {
    for (int row = 0; row < list.GetItemCount(); ++row) {
        if (static_cast<int>(list.GetItemData(row)) != key)
            continue;
        list.SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        list.EnsureVisible(row, FALSE);
        return row;
    }
    return -1;
}

void UpdateSatelliteList(CListCtrl& list, const std::vector<SatelliteRecord>& satellites) {
    list.SendMessage(WM_SETREDRAW, FALSE, 0);
    const int selected = list.GetNextItem(-1, LVNI_SELECTED);
    // Read before MarkRows, while the item data is still the plain id. The id is kept rather than
    // the row, since sorting may move it.
    const int remembered = selected < 0 ? -1 : static_cast<int>(list.GetItemData(selected));
    MarkRows(list);
    for (const SatelliteRecord& r : satellites) {
        // Ids at or above the mark bit would pass for a stale row: not a satellite.
        if (r.id < 0 || r.id >= kStaleRowBit)
            continue;
        int row = -1;
        // Looks for marked rows only; a second record with the same id finds its row already
        // unmarked and gets a new one.
        for (int i = 0; i < list.GetItemCount(); ++i)
            if (static_cast<int>(list.GetItemData(i)) == (r.id | kStaleRowBit)) {
                row = i;
                break;
            }
        if (row < 0)
            row = list.InsertItem(list.GetItemCount(), SatCellText(r, 0).c_str());
        for (int column = 1; column <= 6; ++column)
            list.SetItemText(row, column, SatCellText(r, column).c_str());
        list.SetItemState(row, INDEXTOSTATEIMAGEMASK(SatSignalClass(r) == 2 ? 1 : 2), LVIS_STATEIMAGEMASK);
        // Writing the plain id drops the stale bit, which saves the row from SweepRows.
        list.SetItemData(row, static_cast<DWORD_PTR>(r.id));
    }
    SweepRows(list);
    list.SortItems(&CompareKeys, 0);
    // After the sort, so the row made visible is the final one. If the satellite is gone, nothing
    // is selected.
    if (remembered >= 0)
        SelectKey(list, remembered);
    list.SendMessage(WM_SETREDRAW, TRUE, 0);
}

} // namespace olza::gnss
