#pragma once
// TsSettingsDialog: a settings screen of TSLINKDlgExecute. It edits its own copy of the
// settings record; the status bar loads the screen's bytes into the copy before every run and
// stores them back when the screen closes with OK (settings_protocol.h), so the record is the
// only state that survives a run. OK writes the record with the screen's bytes to the settings
// file first: a screen whose values could not be saved stays open and says so.

#include "libs/tslinkT/core/cnf_record.h"
#include "libs/tslinkT/screens/ts_dialog.h"

class TsSettingsDialog : public TsDialog {
public:
    TsSettingsDialog(UINT id, int screen) : TsDialog(id), m_screen(screen) {}
    int Screen() const { return m_screen; }
    void OnOK() override;

    TsCnfRecord record{};

private:
    int m_screen;
};
