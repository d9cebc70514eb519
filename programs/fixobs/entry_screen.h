#pragma once
// The point-by-point observation screen (139): one check point of the open work record at a
// time, on face left and, with two faces, face right; every 次へ> stores the face, computes the
// point's reference coordinates and moves on. Browsing back, the search (144), inserting before
// the current point, deleting, and the batch observation (146) start here.

#include "programs/fixobs/face_screen.h"
#include "programs/fixobs/figure_window.h"

#include "libs/formkit/point_fields.h"
#include "libs/formkit/tcombo_values.h"

#include <memory>

namespace olza::fixobs {

class EntryScreen : public FaceScreen {
public:
    EntryScreen();
    BOOL OnInitDialog() override;

protected:
    void OnPageButton();
    void OnEnd();
    void OnFigure();
    void OnBatchOrSearch();
    void OnBackOrInsert();
    void OnNextOrDelete();
    void OnNext() override;
    void OnValueLeft();
    void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    void ReadRecord();
    void ShowRecord();
    void SetCaptions();
    void OnBack();
    void OnCancelInsert();
    void OnInsert();
    void OnDelete();
    void OnSearch();
    // To the next point, held at the last of the 900.
    void StepToNextPoint();
    // The X, Y, Z texts, empty when `shown` is false.
    void ShowCoords(bool shown, double x = 0, double y = 0, double z = 0);

    int m_index = 0;
    int m_face = 0;
    int m_buttons = 1;
    bool m_inserting = false;
    bool m_faceData = false;
    TComboDbl m_target;
    std::unique_ptr<FigureWindow> m_figure;
    TEditPno m_no;
    TEditPnm m_name;
};

} // namespace olza::fixobs
