#pragma once
// The route screens: the route's order and its start, backsight, arrival and attachment points
// (134), and the route accuracy (146), which chains the stored stations from the start to the
// arrival one station per tick, averages each leg and shows the closures.

#include "programs/planeobs/route_math.h"
#include "programs/planeobs/work_record.h"

#include "libs/formkit/point_fields.h"
#include "libs/formkit/tdialog.h"
#include "libs/formkit/tedit_number.h"

#include <array>

namespace olza::planeobs {

class RouteInfoDialog : public TDialog {
public:
    explicit RouteInfoDialog(WorkRecord& work);
    BOOL OnInitDialog() override;
    void OnOK() override;

protected:
    void OnNoAttachment();
    void OnPointButton(UINT id);
    void OnPointChanged(UINT id);
    void OnCheck();
    DECLARE_MESSAGE_MAP()

private:
    // The number of point k (0 start .. 3 attachment), 0 when empty.
    int NumberOf(int k);
    void ShowLabel(int k);
    bool AttachmentWanted() const;
    void FocusPoint(int k);

    WorkRecord& m_work;
    TEditInt m_order;
    std::array<TEditPno, 4> m_no;
    std::array<TEditPnm, 4> m_name;
};

class RouteAccuracyDialog : public TDialog {
public:
    // attachment 0: none.
    RouteAccuracyDialog(const WorkRecord& work, int start, int backsight, int arrival, int attachment);
    BOOL OnInitDialog() override;

protected:
    void OnTimer(UINT_PTR id);
    void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    void SearchStep();
    // The leg of the loaded station towards forward entry f; false when its faces do not pair.
    bool AverageForward(int f);
    void Finish();
    std::u16string Station(const char16_t* tail) const;

    WorkRecord m_work; // a copy: loading stations leaves the screens' state alone
    int m_start, m_backsight, m_arrival, m_attachment;
    XY m_startXY, m_backsightXY, m_arrivalXY, m_attachmentXY;
    std::vector<Leg> m_legs;
    int m_search = 0;
    int m_station = 0, m_behind = 0;
    int m_phase = 0;
    bool m_busy = false;
    bool m_stopped = false;
};

} // namespace olza::planeobs
