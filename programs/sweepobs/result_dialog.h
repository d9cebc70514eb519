#pragma once
// The result list (136): every measured point of the grid with its observation and the
// coordinates the coordinate list holds now, and the counts of measured and unmeasurable points.

#include "programs/sweepobs/face_work.h"
#include "programs/sweepobs/screen_base.h"

#include "platform/mfc/list_ctrl.h"

namespace olza::sweepobs {

class ResultDialog : public FaceScreen {
public:
    explicit ResultDialog(const FaceWork& work);
    BOOL OnInitDialog() override;

protected:
    void DoDataExchange(CDataExchange* exchange) override;

private:
    const FaceWork& m_work;
    CListCtrl m_list;
};

} // namespace olza::sweepobs
