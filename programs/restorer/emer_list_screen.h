#pragma once
// The safety-log list screens: every record of the selection's kind and range, one row each,
// filled at the first tick of a 60 ms timer; "開始日時に設定" and "終了日時に設定" take the
// chosen row's minute as one end of the selection's range.

#include "programs/restorer/list_rows.h"

#include "libs/formkit/tdialog.h"
#include "platform/core/constants.h"
#include "platform/mfc/list_ctrl.h"

#include <memory>

namespace olza::restorer {

class SafetyListScreen : public TDialog {
public:
    SafetyListScreen(int kind, CWnd* parent);
    BOOL OnInitDialog() override;
    void OnOK() override { EndDialog(IDOK); }
    // Chooses the range's records of the kind's log.
    void SelectRecords();
    // Reads the chosen records into rows: the first tick's work, also called by the benchmark.
    void Fill();

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnTimer(UINT_PTR id);
    void OnDestroy();
    void OnSetStart() { SetRangeEnd(true); }
    void OnSetEnd() { SetRangeEnd(false); }
    DECLARE_MESSAGE_MAP()

private:
    void SetRangeEnd(bool start);

    int m_kind;
    CListCtrl m_list;
    int m_rows = 0;
    std::unique_ptr<SafetyListRows> m_rules;
};

class EmerPlaneobsList : public SafetyListScreen {
public:
    explicit EmerPlaneobsList(CWnd* parent = nullptr) : SafetyListScreen(0, parent) {}
};

class EmerBoundobsList : public SafetyListScreen {
public:
    explicit EmerBoundobsList(CWnd* parent = nullptr) : SafetyListScreen(1, parent) {}
};

class EmerCoordgrabList : public SafetyListScreen {
public:
    explicit EmerCoordgrabList(CWnd* parent = nullptr) : SafetyListScreen(2, parent) {}
};

class EmerXsecobsList : public SafetyListScreen {
public:
    explicit EmerXsecobsList(CWnd* parent = nullptr) : SafetyListScreen(3, parent) {}
};

class EmerProfobsList : public SafetyListScreen {
public:
    explicit EmerProfobsList(CWnd* parent = nullptr) : SafetyListScreen(4, parent) {}
};

// Kind 5 (VRS) or 6 (RTK).
class EmerKinobsList : public SafetyListScreen {
public:
    explicit EmerKinobsList(int kind, CWnd* parent = nullptr) : SafetyListScreen(kind, parent) {}
};

class EmerCtrlobsList : public SafetyListScreen {
    DECLARE_DYNAMIC(EmerCtrlobsList)
public:
    explicit EmerCtrlobsList(CWnd* parent = nullptr) : SafetyListScreen(7, parent) {}
};

// Kind 8 (projection points) or 9 (boundary points).
class EmerSpurobsList : public SafetyListScreen {
    DECLARE_DYNAMIC(EmerSpurobsList)
public:
    explicit EmerSpurobsList(int kind, CWnd* parent = nullptr) : SafetyListScreen(kind, parent) {}
};

// Kind 10 (reference coordinates, class 0) or 11 (fixed points, class 2).
class EmerFixobsList : public SafetyListScreen {
    DECLARE_DYNAMIC(EmerFixobsList)
public:
    explicit EmerFixobsList(int kind, CWnd* parent = nullptr) : SafetyListScreen(kind, parent) {}
};

// The list screen of a data kind (0 to 11).
std::unique_ptr<SafetyListScreen> MakeSafetyListScreen(int kind, CWnd* parent = nullptr);

} // namespace olza::restorer
