#pragma once
// What the plane-table program's data lists share: a window created hidden at the start and
// shown maximized from the menu, a report list refilled from the map store with each row carrying
// its own item data, the count label, the map picks armed while it is open, the confirmation
// boxes with the main window disabled, and the column sort directions kept for the whole run.

#include "libs/formkit/tdialog.h"

#include <span>
#include <string>

namespace olza::tableobs {

// A column of a list: title, alignment (0 left, 1 right) and template length in letters "O".
struct ListColumn {
    const char16_t* title;
    int align;
    size_t width;
};
// The columns added in order, each as wide as the list measures its template.
void AddListColumns(HWND list, std::span<const ListColumn> columns);
// The item data a row carries.
LPARAM RowData(HWND list, int row);

class DataList : public TDialog {
public:
    // pickMask: the kinds of map element the list takes picks of; 0 none, and then closing only
    // hides it.
    DataList(UINT templateId, CWnd* main, int pickMask);
    BOOL OnInitDialog() override;
    void OnOK() override {}               // Enter does nothing
    void OnCancel() override { Close(); } // Esc and the close box
    // Empties the list, fills it again from the store and arms the map picks.
    void Refill();
    // Instrument commands held while the list is up; shown maximized.
    void Show();
    // The picks disarmed, the map selection cleared, the list and its information hidden, the
    // instrument commands given back.
    void Close();
    // Shown, or hidden behind its information window: holding the instrument commands.
    bool IsUp() const { return m_up; }
    HWND List() const { return m_list; }
    // The map's picks to this list (again).
    void RegisterPicks();

protected:
    virtual void AddColumns() = 0;
    // Reads the store and appends one row per record.
    virtual void FillRows() = 0;
    // The store's record count, for the count label.
    virtual int StoreCount() = 0;
    virtual void HideInfo() {}

    // The count label; a list without one shows the count elsewhere.
    virtual void ShowCount();
    // A new last row carrying the running item data.
    void AppendRow(std::span<const std::u16string> cells);
    // A new last row carrying the given item data (unique among the rows).
    void AppendRow(std::span<const std::u16string> cells, LPARAM data);
    // The cells of a row rewritten in place; its item data stays.
    void SetRow(int row, std::span<const std::u16string> cells);
    void RemoveRow(int row);
    // A box with the main window disabled meanwhile.
    int Box(const std::u16string& text, const char16_t* caption, UINT flags);
    // "確認" with OK and Cancel: true on OK.
    bool Confirm(const std::u16string& text);
    // The store refused a write: "書き込みエラー", the row and the record as they were.
    void WriteError();
    // A modal screen with the main window disabled meanwhile.
    int RunModal(TDialog& dialog);

    void OnActivate(UINT state, CWnd* other, BOOL minimized);
    void OnDestroy();
    DECLARE_MESSAGE_MAP()

protected:
    HWND m_list = nullptr;
    CWnd* m_main;
    int m_rows = 0;
    unsigned m_sortMask = 0; // one direction bit per column, kept across refills

private:
    int m_pickMask;
    bool m_up = false; // between Show and Close
    LPARAM m_nextData = 0;
};

// The small information window that stands for a list while the surveyor looks at the map: the
// list's picks armed while it is active; Esc or the close box brings the list back.
class ListInfo : public TDialog {
public:
    ListInfo(UINT templateId, DataList* list);
    void OnOK() override {}
    void OnCancel() override;

protected:
    void OnActivate(UINT state, CWnd* other, BOOL minimized);
    DECLARE_MESSAGE_MAP()

private:
    DataList* m_owner;
};

} // namespace olza::tableobs
