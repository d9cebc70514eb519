#pragma once
// The corner screen (131): the face's corners sighted one after the other, each recorded with
// its angles and a reflectorless distance; after the last corner the face's extents.

#include "programs/sweepobs/face_work.h"
#include "programs/sweepobs/screen_base.h"

#include "libs/formkit/tedit_dms.h"
#include "libs/formkit/tedit_number.h"
#include "platform/gdi/gdi_raii.h"

namespace olza::sweepobs {

// Posted to itself to record outside the instrument event: wParam 0 record asked, 1 distance in.
inline constexpr UINT WM_FACE_CORNERREC = 6024;

class CornerScreen : public ModelessScreen {
public:
    // start 1: begin at the last corner.
    explicit CornerScreen(int start);
    BOOL OnInitDialog() override;

    // 0 extents computed (leave), 1 on to the next corner, -1 an observation is missing.
    int NextCorner();
    int corner() const { return m_corner; }

protected:
    LRESULT OnInstrumentEvent(WPARAM code, LPARAM datum);
    LRESULT OnCornerRecord(WPARAM step, LPARAM);
    void OnButton(UINT id);
    void OnPaint();
    void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    int Corners() const;
    void ShowCorner();
    void TakeAngles();

    FaceDefRecord m_def;
    int m_start;
    int m_corner = 0;
    bool m_measureThenRecord = false;
    GdiObject<HFONT> m_font;
    TEditDms m_ha, m_va;
    TEditDbl m_sd;
};

} // namespace olza::sweepobs
