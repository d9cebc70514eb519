#pragma once
// What the backsight screen (138) and the point-by-point screen (139) share: a point observed on
// face left and, after the instrument is turned over, on face right, with angles and distances
// from the instrument or typed. The instrument events, the record step, the distance state, the
// automatic face right with its one retry with setting 90 off, and the stop are handled here;
// each screen stores its face with its own 次へ>.

#include "programs/fixobs/face_turn.h"

#include "common/records/fix_records.h"

#include "libs/formkit/tdialog.h"
#include "libs/formkit/tedit_dms.h"
#include "libs/formkit/tedit_number.h"

namespace olza::fixobs {

class FaceScreen : public TDialog {
public:
    explicit FaceScreen(UINT id) : TDialog(id) {}
    void OnOK() override {}
    void OnCancel() override {}

protected:
    LRESULT OnInstrumentEvent(WPARAM code, LPARAM);
    LRESULT OnRecordStep(WPARAM kind, LPARAM);
    LRESULT OnStopAuto(WPARAM, LPARAM reason);
    // Stores the shown face and moves on.
    virtual void OnNext() = 0;
    // Whether distances are measured with the angles (138 asks its check box).
    virtual bool MeasuresDistance() const { return true; }
    DECLARE_MESSAGE_MAP()

protected:
    // Shows the box and focuses the field when it is empty; true when it holds a value.
    bool Given(CWnd& field, bool empty, const char16_t* message);
    // Links the angle and distance fields with the display's rounding.
    void LinkFaceFields();
    void ReadAngles();
    // The reflector constant in use into the record, in millimetres.
    void SetReflector();
    // Puts back a setting 90 switched off for the retry.
    void RestoreSetting90();
    // On closing: the saved setting 90 written back.
    void WriteBackSetting90();
    // Face left names the point: number, kind, status 済, method, target height and reflector;
    // its first observation makes the target height the next default.
    void TakeFaceLeft(uint8_t kind, int pointNo, double targetHeight);
    // The face's block from the fields (a hidden distance field gives 0), stamped with the time
    // it was first observed: a face observed again keeps its time.
    void TakeFace(int face, bool measured, bool sd1Shown, bool sd2Shown);

    records::FixPointRecord m_record;
    FixFaceTurn m_turn;
    int m_distanceState = 1;
    bool m_measuring = false;
    int m_saved90 = -1;
    TEditDms m_ha, m_va;
    TEditDbl m_sd1, m_sd2;
};

} // namespace olza::fixobs
