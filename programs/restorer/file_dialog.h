#pragma once
// The progress screen of a recovery from an observation file: the chosen file opened on
// initialisation, one block per tick. Ends with 1 at the end of the file, 2 on "中止", a failed
// open, a refused write or a rejected file; the file is closed when the screen goes.

#include "programs/restorer/file_recovery.h"

#include "programs/restorer/recovery_screen.h"

#include <memory>

namespace olza::restorer {

class FileRecoveryDialog : public RecoveryScreen, public FileView {
public:
    FileRecoveryDialog(int kind, const std::u16string& path, CWnd* parent = nullptr);
    BOOL OnInitDialog() override;
    int PointsKept() const override { return m_reader ? m_reader->PointsKept() : 0; }

private:
    RecoveryState RunStep() override { return m_reader->Step(); }
    void Closing() override;
    void ShowWork(int number, const std::u16string& name) override;
    void ShowExtra(const std::u16string& text) override;
    void ShowError(const std::u16string& text) override;
    bool AskRewritePoints() override;

    int m_kind;
    std::u16string m_path;
    std::unique_ptr<FileRecovery> m_reader;
};

// Whether a kind has a reader of its files here.
bool HasFileReader(int kind);

} // namespace olza::restorer
