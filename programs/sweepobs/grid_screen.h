#pragma once
// The grid screen (132): the face's extents, the points stored, the pitches with the row and
// column counts they give, the reset of stored points; on to the measurement.

#include "programs/sweepobs/face_work.h"
#include "programs/sweepobs/screen_base.h"

#include "libs/formkit/tedit_number.h"

namespace olza::sweepobs {

class GridScreen : public ModelessScreen {
public:
    GridScreen();
    BOOL OnInitDialog() override;

    void UpdateRowCount();
    void UpdateColCount();
    const FaceGridRecord& grid() const { return m_grid; }

protected:
    void OnPitchLeft(UINT id);
    void OnReset();
    void OnButton(UINT id);
    DECLARE_MESSAGE_MAP()

private:
    void ShowStored();
    void ShowCounts();
    void EnablePitches(bool on);
    // The confirmation and the deletion of the stored points; false when cancelled.
    bool ConfirmReset();

    FaceGridRecord m_grid;
    TEditDbl m_pitchV, m_pitchH;
};

} // namespace olza::sweepobs
