#pragma once
// Reading a route file (145): one line a 1 ms tick with the point being read and the progress;
// OK with the merged points at the end, Cancel on 中止 or when the file cannot be opened.

#include "programs/profobs/route_file.h"

#include "libs/formkit/tdialog.h"

namespace olza::profobs {

class RouteReadDialog : public TDialog {
public:
    explicit RouteReadDialog(std::u16string path);
    ~RouteReadDialog() override;
    BOOL OnInitDialog() override;
    void OnOK() override {}
    void OnCancel() override;
    // After OK: the merged points in order.
    const std::vector<records::ProfDefStation>& Points() const { return m_points; }

protected:
    void OnTimer(UINT_PTR id);
    DECLARE_MESSAGE_MAP()

private:
    std::u16string m_path;
    ProfRouteFile m_file;
    ProfRouteReader m_reader;
    std::vector<records::ProfDefStation> m_points;
    bool m_busy = false;
};

} // namespace olza::profobs
