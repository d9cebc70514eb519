#pragma once
// "座標リスト表示": the choice of all points or number ranges, and the display of the chosen
// points as a text list or as a plot in the figure window, where a tapped point shows its values.

#include "utilities/filexfer/screen_parts.h"

#include <string>

namespace olza::filexfer {

class ZhyListDialog : public TDialog {
public:
    ZhyListDialog();
    BOOL OnInitDialog() override;
    void OnOK() override {}

protected:
    void OnAdd();
    void OnRemove();
    void OnSelected();
    void OnAll();
    void OnShow() { Run(true); }
    void OnPlot() { Run(false); }
    DECLARE_MESSAGE_MAP()

private:
    void Run(bool list);
    void EnableStarts(bool on);
    RangeList m_ranges;
};

class ZhyViewDialog : public TDialog {
public:
    // list: 1 a text list, 0 a plot; nameOnly: points without XY and Z are listed too.
    ZhyViewDialog(int list, int nameOnly, Ranges ranges = {});
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    int count() const { return m_count; }

protected:
    void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    void Add(int record);
    std::u16string Value(double v) const;
    int m_list;
    int m_nameOnly;
    Ranges m_ranges;
    int m_count = 0;
};

} // namespace olza::filexfer
