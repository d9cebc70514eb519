#pragma once
// The receiver information (461), mask settings (464) and progress (465) dialogs.

#include "libs/gnsslink/face/child_dialog.h"
#include "libs/gnsslink/face/input_edit.h"
#include "platform/mfc/list_ctrl.h"
#include "platform/mfc/progress_ctrl.h"
#include "platform/mfc/spin_button_ctrl.h"

#include <cstdint>
#include <span>
#include <string>

namespace olza::gnss {

class RecvInfoDialog : public ChildDialog {
public:
    RecvInfoDialog();
    BOOL OnInitDialog() override;
    void SetReceiverTexts(const std::u16string& type, const std::u16string& serial,
                          const std::u16string& version);
    void SetPower(const std::u16string& battery);
    void SetMemory(int32_t total_kb, int32_t percent_used);
    // No report: the list stays empty (receivers of the other protocols).
    void FillOptions(const std::span<const uint8_t>* options, std::span<const uint8_t> extended);
    CListCtrl& Options() { return m_options; }

private:
    void FitOptionColumns();
    CListCtrl m_options;
};

class MaskDialog : public ChildDialog {
public:
    MaskDialog();
    BOOL OnInitDialog() override;
    void OnOK() override;
    void SetMasks(int elevation, int dop, int satellites, uint32_t age);
    void EnableMasks(bool enable);
    // The four spin positions: elevation, PDOP, satellites, age.
    int Position(int which) const;

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
    // The spin's position, shown in its edit.
    void set_position(int which, int value);
    CSpinButtonCtrl m_spins[4];
    GnssInputEdit m_edits[4];
};

class ProgressDialog : public ChildDialog {
public:
    ProgressDialog();
    BOOL OnInitDialog() override;
    void OnCancel() override;
    void SetBar(int position);
    int Bar() const;

private:
    CProgressCtrl m_bar;
};

} // namespace olza::gnss
