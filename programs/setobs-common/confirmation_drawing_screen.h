#pragma once
// The confirmation drawing of the projection-point observation screen (8010): a window of its
// own, made when the screen opens and hidden until "確認図" shows it ("×" hides it again). The
// figure is built from the station's table one entry per tick of 5 ms, then follows each face-0
// reading stored and each point deleted.

#include "libs/formkit/tdialog.h"

namespace olza::setobs {

class ConfirmationDrawingScreen : public TDialog {
public:
    ConfirmationDrawingScreen();
    bool Open(CWnd* owner);
    BOOL OnInitDialog() override;
    void OnOK() override {}
    void OnCancel() override { Display(false); }
    void Display(bool show);
    // After a reading at table index k was stored (a face-1 reading adds nothing).
    void Add(int k);
    // After the face-0 entry of the point was deleted.
    void Remove(int point);

protected:
    void OnTimer(UINT_PTR id);
    void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    int m_cursor = 0;
    bool m_busy = false;
};

} // namespace olza::setobs
