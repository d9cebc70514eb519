/*
 * Shows a two-level menu: choosing a category row refills the item list, and choosing an item runs
 * it at once. A fixed table supplies the categories, their items and the library behind them, and
 * the current category is a number from 1 that is one more than its row and table index. That
 * number is restored from the page's stored setting when the view starts and written back when it
 * is destroyed. Distance measuring, which the instrument's measure key starts, is stopped before
 * an item runs and when the view goes away.
 */
#include "shell/utl_dialog.h"

#include "shell/olza_app.h"
#include "shell/resource.h"

#include "common/shell_messages.h"
#include "libs/prefstore/prefstore.h"
#include "libs/tslink/tslink.h"

#include "platform/mfc/message_map_macros.h"
#include "platform/user/commctrl/listview.h"
#include "platform/user/controls/listbox.h"

#include <algorithm>

namespace {

constexpr char16_t kPageKey[] = u"\\Utl";
constexpr int kRowHeight = 20;
constexpr int kItemHeight = 14;
constexpr int kInstrumentCategory = 5;
constexpr int kGnssCategory = 6;
// Capability word 3: a camera, which also means no guide light.
constexpr int kCameraBit = 8;

struct Item {
    const char16_t* text;
    int number;
};

struct Category {
    const char16_t* name;
    const char16_t* library; // null: the instrument library's dialogs
    std::initializer_list<Item> items;
};

// The order here is the order on screen, and a category's place plus one is the number that gets
// stored, so moving a category changes what a stored number selects. An item's number is what its
// library receives and need not follow its place: in the fifth category number 8 stands between 4
// and 5. kInstrumentCategory, kGnssCategory and kGuideBeaconItem must be kept in step with this
// table.
const Category kCategories[] = {
    {u"現場管理",
     u"SITEKEEP.DLL",
     {{u"現場選択", 0},
      {u"現場作成", 1},
      {u"現場削除", 2},
      {u"現場名変更", 3},
      {u"現場複写", 4},
      {u"現場消去", 5},
      {u"現場保存", 6},
      {u"現場取込", 7},
      {u"現場バックアップ", 8}}},
    {u"座標管理",
     u"FILEXFER.DLL",
     {{u"座標入力", 0},
      {u"座標送信", 1},
      {u"座標受信", 2},
      {u"座標削除", 3},
      {u"座標移動", 4},
      {u"座標複写", 5},
      {u"座標リスト表示", 6},
      {u"座標領域初期化", 7}}},
    {u"野帳管理",
     u"BOOKEDIT.DLL",
     {{u"野帳入力", 0}, {u"野帳削除", 1}, {u"野帳移動", 2}, {u"野帳リスト表示", 3}, {u"野帳領域初期化", 4}}},
    {u"環境設定",
     u"SETUPEDIT.DLL",
     {{u"測地系設定", 0},
      {u"操作モード設定", 1},
      {u"計算条件", 2},
      {u"入力条件", 3},
      {u"観測状況", 4},
      {u"登録文字設定", 5},
      {u"条件を購入状態に戻す", 6}}},
    {u"TS機器設定",
     nullptr,
     {{u"距離補正設定", 0},
      {u"角度設定", 1},
      {u"ターゲット詳細設定", 2},
      {u"ノンプリズム設定", 3},
      {u"ガイドビーコン設定", 4},
      {u"自動視準設定", 8},
      {u"サーチ設定", 5},
      {u"無線機設定", 6},
      {u"機器設定", 7},
      {u"オートフォーカス設定", 9}}},
    {u"GPS設定",
     u"SETUPEDIT.DLL",
     {{u"電話帳登録", 0},
      {u"受信機信号設定", 1},
      {u"接続ポート設定", 2},
      {u"VRS通信設定", 3},
      {u"RTK通信設定", 4},
      {u"DGPS通信設定", 5}}},
};

constexpr int kGuideBeaconItem = 4;

} // namespace

IMPLEMENT_DYNCREATE(UtlDialog, CFormView)

BEGIN_MESSAGE_MAP(UtlDialog, CFormView)
ON_WM_CTLCOLOR()
ON_WM_DRAWITEM()
ON_WM_MEASUREITEM()
ON_WM_DESTROY()
ON_NOTIFY(LVN_ITEMCHANGED, IDC_UTL_CATEGORIES, OnCategoryChanged)
ON_LBN_SELCHANGE(IDC_UTL_ITEMS, OnItemChanged)
ON_MESSAGE(WM_INSTEVENT, OnInstEvent)
END_MESSAGE_MAP()

UtlDialog::UtlDialog() : CFormView(IDD_UTL_PAGE) {}

UtlDialog::~UtlDialog() = default;

void UtlDialog::OnInitialUpdate() {
    CFormView::OnInitialUpdate();
    m_style.Apply(this);
    m_category = -1;
    // Both lists must be attached before a category row is selected below, since that selection
    // can already lead to FillItems.
    m_items.SubclassDlgItem(IDC_UTL_ITEMS, this);
    m_items.SetItemHeight(0, olza::shell::RowHeight(this, kItemHeight));
    m_categories.SubclassDlgItem(IDC_UTL_CATEGORIES, this);
    CRect rect;
    m_categories.GetClientRect(&rect);
    m_categories.InsertColumn(0, u"UTLCTRL", LVCFMT_LEFT, rect.Width());
    m_categories.SetBkColor(olza::shell::kPageGreen);
    m_categories.SetExtendedStyle(LVS_EX_FULLROWSELECT);
    m_categories.DeleteAllItems();
    for (int i = 0; i < static_cast<int>(std::size(kCategories)); ++i)
        m_categories.InsertItem(i, kCategories[i].name);
    // A stored number outside the table is pulled to the nearest end, so 0 gives 1 and 9 gives 6;
    // FillItems indexes the table with it unchecked.
    int stored = std::clamp(static_cast<int>(olza::shell::ReadPageDef(kPageKey, 1)), 1,
                            static_cast<int>(std::size(kCategories)));
    m_categories.SetItemState(stored - 1, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    // Selecting the row may already have run OnCategoryChanged, which sets m_category and fills
    // the list. This fills it when no such notification arrived, and the comparison avoids filling
    // twice.
    if (m_category != stored) {
        m_category = stored;
        FillItems();
    }
}

// Needs m_category between 1 and the number of categories. Redrawing is off while the rows change,
// so the list is invalidated once at the end.
void UtlDialog::FillItems() {
    m_items.SetRedraw(FALSE);
    m_items.ResetContent();
    const Category& category = kCategories[m_category - 1];
    // The category is part of the test because item numbers repeat between categories: number 4 is
    // the guide beacon only in the fifth. The instrument status is asked for only there.
    bool camera = m_category == kInstrumentCategory && (TSLINKGetStatus(3) & kCameraBit) != 0;
    for (const Item& item : category.items) {
        if (camera && item.number == kGuideBeaconItem)
            continue;
        int row = m_items.AddString(item.text);
        // The row carries its item number because a row's index differs from it once an item is
        // skipped or the table lists numbers out of order.
        m_items.SetItemData(row, static_cast<DWORD_PTR>(item.number));
    }
    m_items.SetRedraw(TRUE);
    m_items.Invalidate();
}

void UtlDialog::OnCategoryChanged(NMHDR* pNotify, LRESULT* pResult) {
    auto* change = reinterpret_cast<NMLISTVIEW*>(pNotify);
    *pResult = 0;
    // One click reports several changes, among them the old row losing its selection and the focus
    // moving. Only a row going from unselected to selected passes.
    if (!(change->uChanged & LVIF_STATE) || !(change->uNewState & LVIS_SELECTED) ||
        (change->uOldState & LVIS_SELECTED))
        return;
    int category = change->iItem + 1;
    if (category == m_category)
        return;
    m_category = category;
    FillItems();
}

// Categories 4 and 6 share one library, so the sixth one's numbers are raised by 100 to keep them
// apart: item 2 is passed as 2 from category 4 and as 102 from category 6. The category must be a
// valid number from 1, as it is not checked here.
int UtlDialog::ItemCall(int category, int item, const char16_t** library) {
    *library = kCategories[category - 1].library;
    return category == kGnssCategory ? item + 100 : item;
}

void UtlDialog::OnItemChanged() {
    int selected = m_items.GetCurSel();
    if (selected < 0 || m_category < 1)
        return;
    int item = static_cast<int>(m_items.GetItemData(selected));
    TSLINKStopDist();
    // Paired with the call with 1 after the item has run; a return added between them would leave
    // it at 0.
    TSLINKKeybdEnable(0);
    const char16_t* library = nullptr;
    int number = ItemCall(m_category, item, &library);
    if (library == nullptr)
        TSLINKDlgExecute(number);
    else if (COlzaApp* app = OlzaApp())
        app->host().RunUtility(m_hWnd, library, number);
    TSLINKKeybdEnable(1);
    BackupJkn(-1);
}

LRESULT UtlDialog::OnInstEvent(WPARAM wParam, LPARAM) {
    if (wParam == INSTEVENT_MEASURE_KEY)
        TSLINKStartDist();
    return 0;
}

HBRUSH UtlDialog::OnCtlColor(CDC* pDC, CWnd*, UINT nCtlColor) {
    return m_style.Colour(pDC, nCtlColor);
}

void UtlDialog::OnMeasureItem(int nIDCtl, LPMEASUREITEMSTRUCT lpMeasureItemStruct) {
    if (nIDCtl == IDC_UTL_CATEGORIES)
        lpMeasureItemStruct->itemHeight = olza::shell::RowHeight(this, kRowHeight);
    else
        CFormView::OnMeasureItem(nIDCtl, lpMeasureItemStruct);
}

void UtlDialog::OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct) {
    if (nIDCtl != IDC_UTL_CATEGORIES) {
        CFormView::OnDrawItem(nIDCtl, lpDrawItemStruct);
        return;
    }
    CString text = m_categories.GetItemText(static_cast<int>(lpDrawItemStruct->itemID), 0);
    olza::shell::DrawButtonRow(lpDrawItemStruct, text.GetString(),
                               static_cast<HFONT>(m_style.gothic.GetSafeHandle()), DT_CENTER);
}

void UtlDialog::OnDestroy() {
    CFormView::OnDestroy();
    TSLINKStopDist();
    // A view destroyed before its first update still has -1 here, which must not replace the
    // stored category.
    if (m_category >= 1)
        olza::shell::WritePageDef(kPageKey, static_cast<DWORD>(m_category));
}
