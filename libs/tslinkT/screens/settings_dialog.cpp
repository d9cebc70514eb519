#include "libs/tslinkT/screens/settings_dialog.h"

#include "libs/tslinkT/screens/settings_protocol.h"

#include "libs/formkit/message_box.h"

#include "platform/core/constants.h"

void TsSettingsDialog::OnOK() {
    // The file gets the record as it will be once the screen's values are taken, so that a
    // screen never closes on values that would be lost with the next start.
    TsCnfRecord saved = CnfSnapshot();
    CopySettingsBytes(m_screen, record, saved);
    if (!CnfSaveRecord(saved)) {
        TMessageBox(m_hWnd, u"設定を保存できませんでした。", u"エラー", MB_ICONHAND);
        return;
    }
    TsDialog::OnOK();
}
