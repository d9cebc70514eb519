// The selection and its highlight, and the temporary elements drawn, erased and kept in the
// pick index.
#include "libs/geopane/window/map_wnd.h"

#include <algorithm>

namespace geopane {
namespace {

constexpr size_t kDrawnInPlace = 5;

} // namespace

// Draws ids highlighted or plain, with changed choosing the way. Five are drawn at once on the
// screen and in the image; six go only into the image, if there is one, and the window is
// invalidated to repaint later.
void MapWnd::highlight(const std::vector<int32_t>& ids, bool on, size_t changed) {
    if (ids.empty())
        return;
    if (changed > kDrawnInPlace) {
        if (m_image_dc)
            m_painter.draw_selection(m_image_dc, ids, on);
        if (m_hWnd)
            Invalidate(FALSE);
        return;
    }
    on_screen_and_image([&](HDC dc, bool) { m_painter.draw_selection(dc, ids, on); });
}

// Keeps each id in the selection at most once: with 7 selected, the input 3, 3, 7 adds and
// highlights only 3. Ids that are already selected are no error; only an empty or null input gives
// -1.
int32_t MapWnd::select_ids(const int32_t* ids, int32_t count) {
    if (count <= 0 || !ids)
        return -1;
    std::vector<int32_t> added;
    for (int32_t i = 0; i < count; ++i)
        if (std::find(selection.begin(), selection.end(), ids[i]) == selection.end() &&
            std::find(added.begin(), added.end(), ids[i]) == added.end())
            added.push_back(ids[i]);
    selection.insert(selection.end(), added.begin(), added.end());
    // While the chooser is open only its candidate is highlighted.
    if (!chooser_shown())
        highlight(added, true, added.size());
    return 0;
}

void MapWnd::clear_selection() {
    std::vector<int32_t> old;
    // The selection is already empty when the old elements are redrawn plain.
    old.swap(selection);
    if (!chooser_shown())
        highlight(old, false, old.size());
}

int32_t MapWnd::unselect_ids(const int32_t* ids, int32_t count) {
    if (count <= 0 || !ids)
        return -1;
    std::vector<int32_t> removed;
    for (int32_t i = 0; i < count; ++i) {
        auto it = std::find(selection.begin(), selection.end(), ids[i]);
        if (it == selection.end())
            continue;
        // Copied before the erase, which invalidates the iterator. Only ids that were really
        // selected get redrawn.
        removed.push_back(*it);
        selection.erase(it);
    }
    if (!chooser_shown())
        highlight(removed, false, removed.size());
    return 0;
}

void MapWnd::erase_temporary(int slot) {
    const int32_t id = TempTable::id_of(slot);
    if (!temporaries.used(slot))
        return;
    // Erasing means drawing the same shape in the background colour, so the element must still be
    // in the table here. The slot itself is not emptied; that is left to the caller.
    on_screen_and_image([&](HDC dc, bool) {
        m_painter.draw_temporary(dc, id, kColourBackground, false);
        m_painter.drop_pen(dc);
    });
    m_picks.remove(id);
}

void MapWnd::set_temporary(int slot, TempElement e) {
    // Must come before the table is changed: afterwards the old shape is gone and could no longer
    // be painted over or taken out of the pick index.
    erase_temporary(slot);
    temporaries.set(slot, std::move(e));
    const int32_t id = TempTable::id_of(slot);
    on_screen_and_image([&](HDC dc, bool on_screen) {
        // Entered into the pick index once, with the screen drawing.
        m_painter.draw_temporary(dc, id, -1, on_screen || !m_hWnd);
        m_painter.drop_pen(dc);
    });
}

} // namespace geopane
