#pragma once
// The first screen: device, data kind, format, output file and the APA remarks choice.
// Ends with 0 ("終了") or 2 ("次へ>"); Enter and Escape close nothing.

#include "libs/formkit/tdialog.h"

namespace olza::planesend {

class SendMainDialog : public TDialog {
public:
    explicit SendMainDialog(CWnd* parent = nullptr);
    BOOL OnInitDialog() override;
    void OnOK() override {}
    void OnCancel() override {}

protected:
    void OnEnd();
    void OnNext();
    void OnSerial();
    void OnBrowse();
    void OnDeviceChange();
    void OnKindChange();
    void OnFormatChange();
    void OnFileLeave();
    DECLARE_MESSAGE_MAP()

private:
    int combo(int id) const;
    void set_combo(int id, int index);
    int screen_kind() const;
    void apply_device_rule();
    void apply_memo_rule();
    void apply_extension_rule();
    void refuse_kind1_apa();
    std::u16string file_text() const;
};

} // namespace olza::planesend
