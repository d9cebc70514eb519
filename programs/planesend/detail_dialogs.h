#pragma once
// The detail settings of the selection screen: station mode, partial send by instrument-station
// number range and the point-type filter (plane observation data), or the range alone (program
// 353). The caption's OK stores them; the close box stores nothing.

#include "libs/formkit/tdialog.h"

namespace olza::planesend {

class PartialRangeDialog : public TDialog {
public:
    explicit PartialRangeDialog(CWnd* parent, UINT templateId = 0);
    BOOL OnInitDialog() override;
    void OnOK() override;

protected:
    void OnPartialTick();
    void enable_range();
    virtual bool range_allowed() const { return true; }
    DECLARE_MESSAGE_MAP()

private:
    int number(int id) const;
};

class SendDetailDialog : public PartialRangeDialog {
public:
    explicit SendDetailDialog(CWnd* parent);
    BOOL OnInitDialog() override;
    void OnOK() override;

protected:
    void OnByStation();
    void OnRoute();
    void OnTypeTick();
    bool range_allowed() const override;
    DECLARE_MESSAGE_MAP()

private:
    void enable_types();
};

} // namespace olza::planesend
