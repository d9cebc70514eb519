#pragma once
// The two figures of the observed geometry, drawn through the figure window: the confirmation
// figure (147) of the current station, a hidden child of the observation screen kept up to date
// with its face-step-0 observations, and the overall figure (136) of every stored station.

#include "programs/planeobs/work_record.h"

#include "libs/formkit/tdialog.h"

namespace olza::planeobs {

class ConfirmFigureDialog : public TDialog {
public:
    explicit ConfirmFigureDialog(WorkRecord& work);
    BOOL OnInitDialog() override;
    void OnOK() override {}
    void OnCancel() override {}

    void Show(bool on);
    // A stored observation: faceAndType holds the face step in its high byte and the point type
    // in its low byte; only face step 0 changes the figure.
    void AddObservation(int kind, int faceAndType, int pointNo, const ObservationRecord& record);
    void RemovePoint(int pointNo);

protected:
    void OnTimer(UINT_PTR id);
    void OnClose();
    void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    WorkRecord& m_work;
    size_t m_next = 0; // the next observation-list entry to fill in
    bool m_busy = false;
};

class OverallFigureDialog : public TDialog {
public:
    explicit OverallFigureDialog(const WorkRecord& work);
    BOOL OnInitDialog() override;

protected:
    void OnTimer(UINT_PTR id);
    void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    WorkRecord m_work; // a copy: loading every station leaves the screens' state alone
};

} // namespace olza::planeobs
