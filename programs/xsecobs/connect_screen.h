#pragma once
// 横断結線作成中... (screen 140): the connection batch one step every 30 ms behind the station's
// added distance and name; 中止 between steps. Result 1 when the batch is done, 2 when it was
// stopped or could not finish.

#include "programs/xsecobs/connect_batch.h"

#include "libs/formkit/tdialog.h"

#include <memory>
#include <string>

namespace olza::xsecobs {

class ConnectScreen : public TDialog {
public:
    ConnectScreen(int workRecord, ConnPointWriter& writer, double added, std::u16string name, CWnd* parent = nullptr);
    BOOL OnInitDialog() override;
    void OnOK() override {}
    void OnCancel() override;

protected:
    void OnTimer(UINT_PTR id);
    void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    void Finish(int result);

    ConnectBatch m_batch;
    double m_added;
    std::u16string m_name;
    bool m_busy = false;
};

} // namespace olza::xsecobs
