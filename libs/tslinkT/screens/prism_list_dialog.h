#pragma once
// PrismListDialog: the prism list editor (721, "プリズム定数一覧登録"), run from the target
// details screen. Adds, updates, deletes, imports and exports prisms; OK writes the list to
// "prism.prm" (through a temporary file, so a failed write keeps the old list and says so) and
// an emptied list removes the file. Cancel drops every change except exports already written.

#include "libs/tslinkT/screens/prism_list.h"
#include "libs/tslinkT/screens/ts_dialog.h"
#include "libs/tslinkT/screens/ts_input_edit.h"

#include "platform/mfc/list_ctrl.h"

class PrismListDialog : public TsDialog {
public:
    explicit PrismListDialog(CWnd* parent = nullptr);
    BOOL OnInitDialog() override;
    void OnOK() override;

    // The file the screen reads and writes (tests point it elsewhere).
    std::u16string path = kPrismListPath;
    const PrismList& List() const { return m_list; }

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

private:
    int selected() const;
    void rebuild();
    void show_no_selection();
    void insert_row(int row);
    void add_or_update();
    void remove();
    void remove_all();
    void import();
    void export_list();
    int constant_entered();

    PrismList m_list;
    CListCtrl m_view;
    TsInputEdit m_name, m_constant;
    std::u16string m_text; // the text handed out for the view's rows
};
