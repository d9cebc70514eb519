#pragma once
// The line connection (139): the batch run a step every 30 ms; OK when it completed, Cancel
// when it was stopped (中止) or a result could not be written.

#include "programs/profobs/connect_batch.h"

#include "libs/formkit/tdialog.h"

#include <memory>

namespace olza::profobs {

class ConnectDialog : public TDialog {
public:
    ConnectDialog();
    ~ConnectDialog() override;
    BOOL OnInitDialog() override;
    void OnOK() override {}
    void OnCancel() override;

protected:
    void OnTimer(UINT_PTR id);
    void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    void Finish(int result);
    std::unique_ptr<ProfConnectBatch> m_batch;
    bool m_busy = false;
};

} // namespace olza::profobs
