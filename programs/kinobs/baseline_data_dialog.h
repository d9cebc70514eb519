#pragma once
// The baseline data screen (146) of one outbound baseline of the indirect method: the outbound
// baseline with its returns and remeasures, any one in full (vector and both ends), or two
// compared as the indirect-baseline difference in Earth-centred and north/east/up components.
// The reverse return is shown turned round, so every baseline runs from the outbound start.

#include "programs/kinobs/baselines.h"
#include "programs/kinobs/data_pair_dialog.h"

namespace olza::kinobs {

class BaselineDataDialog : public DataPairDialog {
public:
    BaselineDataDialog(int outbound, const std::u16string& rowText, CWnd* parent = nullptr);

protected:
    std::vector<std::u16string> Collect() override;
    void Tag(CComboBox& first) override;
    void ShowOne(int entry) override;
    void ShowPair(int first, int second) override;

private:
    void ShowHalf(const BaselineHalf& half, const char16_t* header);

    int m_outbound;
    std::vector<Baseline> m_lines;
    std::vector<int32_t> m_dates;
    std::vector<int> m_reversed; // the combo's item values
};

} // namespace olza::kinobs
