#pragma once
// The cross-section figure in resultwin's window: the stored connection points (the list of
// 結線確認), or a section freshly computed by the service for the whole work record or one set-up,
// with the observation widths; and the pick table that maps a picked handle to its point.

#include "programs/xsecobs/widths.h"

#include "common/records/xsec_records.h"
#include "platform/core/types.h"

#include <cstdint>
#include <vector>

namespace olza::xsecobs {

inline constexpr int kKnownKind = 8;
inline constexpr int kObservedKind = 2;

// Handles 1, 2, 3 … in drawing order; emptied by every drawing.
class PickTable {
public:
    void Clear() { m_points.clear(); }
    int Add(const records::XsecConnPoint& p) {
        m_points.push_back(p);
        return static_cast<int>(m_points.size());
    }
    // nullptr for a handle not in the table.
    const records::XsecConnPoint* Find(int handle) const {
        return handle >= 1 && handle <= static_cast<int>(m_points.size()) ? &m_points[handle - 1] : nullptr;
    }
    size_t size() const { return m_points.size(); }

private:
    std::vector<records::XsecConnPoint> m_points;
};

// Creates the figure in the area control of the screen, reporting picks as command pickCmd, with
// the point kinds titled and the width line kind made; returns that kind.
int16_t OpenSectionFigure(HWND screen, int areaCtrlId, int pickCmd);

// The stored points, section by section; nothing is drawn without points.
void DrawStoredSection(const std::vector<records::XsecConnPoint>& stored, PickTable* picks);

// The section the service computes for the work record (setupIndex -1) or one set-up, with the
// width lines when asked and "HabaDsp" is set. A computation without points leaves the figure
// empty.
void DrawComputedSection(int workRecord, int setupIndex, bool widthLines, int16_t widthKind, PickTable* picks);

} // namespace olza::xsecobs
