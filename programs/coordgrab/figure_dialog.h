#pragma once
// The confirmation figure (131): station, backsight and every sighted point with its ray, filled
// one observation per timer tick, kept hidden beside the observation screen until asked for.

#include "programs/coordgrab/grab_work.h"
#include "programs/coordgrab/screen_base.h"

#include "libs/formkit/color_indicator.h"

namespace olza::coordgrab {

class FigureDialog : public GrabScreen {
public:
    explicit FigureDialog(GrabWork& work);
    BOOL OnInitDialog() override;
    void OnOK() override {}
    void OnCancel() override;

    // Draws one new observation (after it was recorded).
    void AddPoint(const GrabObservation& obs);
    void RemovePoint(int pointNo);
    void Show(bool on);
    // Whether the timer has drawn every stored observation.
    bool Filled() const { return m_filled; }
    // One tick of the fill (what the timer runs).
    void FillStep();

protected:
    void OnTimer(UINT_PTR id);
    void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    // X and Y of an observation for the drawing; false when it has none (Z only, no XY listed).
    bool PlaceOf(const GrabObservation& obs, double* x, double* y);

    GrabWork& m_work;
    formkit::ColorIndicator m_caption;
    int m_next = 0;
    bool m_busy = false;
    bool m_filled = false;
    int m_station = 0;
};

} // namespace olza::coordgrab
