#pragma once
// The screens behind "座標送信" and "座標受信": device, format and mode, the file or the port,
// the ranges to send, and the start of the run that fits; and the serial settings screen.

#include "utilities/filexfer/screen_parts.h"
#include "utilities/filexfer/xfer_settings.h"

#include <string>

namespace olza::filexfer {

// A format change: the text after the path's last "." becomes the new format's extension; a
// path without "." stays.
std::u16string PathForFormat(const std::u16string& path, int format);

class TransferScreen : public TDialog {
public:
    struct Ids {
        int device, format, mode, path, browse, serial;
    };
    TransferScreen(UINT id, Ids ids);
    BOOL OnInitDialog() override;

protected:
    // Enables the file or the port controls by the device.
    void ApplyDevice();
    void OnFormatChanged();
    void OnSerial();
    TransferChoice Choice();
    std::u16string Path();
    void FocusPath();
    Ids m_ids;
    std::u16string m_lastPath;
};

class ZhySendDialog : public TransferScreen {
public:
    ZhySendDialog();
    BOOL OnInitDialog() override;
    void OnOK() override {}

protected:
    void OnDevice() { ApplyDevice(); }
    void OnFormat() { OnFormatChanged(); }
    void OnSerialButton() { OnSerial(); }
    void OnBrowse();
    void OnAdd();
    void OnRemove();
    void OnSelected();
    void OnAll();
    void OnStart();
    DECLARE_MESSAGE_MAP()

private:
    RangeList m_ranges;
};

class ZhyReceiveDialog : public TransferScreen {
public:
    ZhyReceiveDialog();
    void OnOK() override {}

protected:
    void OnDevice() { ApplyDevice(); }
    void OnFormat() { OnFormatChanged(); }
    void OnSerialButton() { OnSerial(); }
    void OnBrowse();
    void OnStart();
    DECLARE_MESSAGE_MAP()
};

// The serial settings; lineSettings is 1 when the calling screen's format is not the standard
// one (the standard format always travels at 1200,N,8,2, so only the port is set then).
class RsSettingDialog : public TDialog {
public:
    explicit RsSettingDialog(int lineSettings);
    BOOL OnInitDialog() override;
    void OnOK() override;

private:
    int m_lineSettings;
};

} // namespace olza::filexfer
