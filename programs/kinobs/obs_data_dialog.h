#pragma once
// The observation data screen (146) of one point: every stored observation of the point under the
// current base station (at most 50), any one in full, or two compared in plane, Earth-centred and
// north/east/up at the base point.

#include "programs/kinobs/data_pair_dialog.h"

#include "common/records/rtk_records.h"

namespace olza::kinobs {

class ObsDataDialog : public DataPairDialog {
public:
    static constexpr size_t kMaxRecords = 50;
    ObsDataDialog(int32_t point, const std::u16string& rowText, CWnd* parent = nullptr);

protected:
    std::vector<std::u16string> Collect() override;
    void ShowOne(int entry) override;
    void ShowPair(int first, int second) override;

private:
    int32_t m_point;
    std::vector<records::RtkObsRec> m_records;
    std::vector<int32_t> m_dates;
};

} // namespace olza::kinobs
