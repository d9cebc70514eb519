#pragma once
// SnapDialog: the snapshot screen (dialog 730, "スナップショット"): the picture's preview on the
// photo page; on the file page the file name (automatic, or the site and a typed part), the
// folder and the naming choice. "画像\n保存\nのみ" saves the picture into the image folder,
// "画像を\n保存後\nメモへ" saves it and starts the image memo tool on it. SaveDialog (731,
// "ファイル確認") confirms the name before a save from the photo page.

#include "libs/tslinkT/driver/camera_frame.h"
#include "libs/tslinkT/screens/snap_page_button.h"
#include "libs/tslinkT/screens/snapshot_names.h"
#include "libs/tslinkT/screens/ts_dialog.h"

#include <string>

class SaveDialog : public TsDialog {
public:
    explicit SaveDialog(CWnd* parent = nullptr);
    std::u16string file_name;
    int show_again = 1; // 0 once "以降、この画面を表示しない" was ticked on OK
    BOOL OnInitDialog() override;
    void OnOK() override;
};

class SnapDialog : public TsDialog {
public:
    explicit SnapDialog(CWnd* parent = nullptr);

    // Before the run: the captured picture, the site and the naming state.
    std::u16string temp_path;
    std::u16string site;
    AppNaming naming;
    // The confirmation switch of the library (cleared by the confirmation's check box).
    int* confirm = nullptr;

    BOOL OnInitDialog() override;
    // After an OK run: the saved picture.
    const std::u16string& SavedPath() const { return m_saved; }
    std::u16string Folder() const { return m_folder; }
    bool FilePage() const { return m_file_page; }

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void show_page(bool file_page);
    void show_names();
    void show_folder();
    // "保存先：": the folder chooser on the folder; a confirmed folder is the save's and is kept
    // as "Dir" (empty when it is the site's default folder).
    void choose_folder();
    bool save();
    void start_memo() const;

    TsSnapPreview m_preview;
    SnapPageButton m_photo_button;
    SnapPageButton m_file_button;
    std::u16string m_folder;
    std::u16string m_auto_name;
    std::u16string m_saved;
    bool m_file_page = false;
    bool m_may_confirm = true;
};

// The image memo tool beside the main program: the main program's folder, lower-cased, and
// "photonote.exe".
std::u16string MemoToolPath(std::u16string_view main_module);
// Starts the memo tool on a saved picture: "\"saved\" \"memo\"" (no waiting; a tool that cannot
// start is not reported).
void StartMemoTool(const std::u16string& saved);
// The copy of the captured picture under path, renamed when the name is taken; the path used,
// empty when the copy failed.
std::u16string SaveSnapshotCopy(const std::u16string& temp, const std::u16string& path);
