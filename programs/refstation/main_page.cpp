/*
 * Shows the registered bases in a list, with the selected one's coordinates and receiver data in
 * two panels, and lets the user add, delete or transfer a base. ShowSelected is the centre: it
 * reads the selected record, fills the panels and sets Program().currentBase, which the buttons,
 * OnDelete and OnTransfer then work from. Whatever changes the list goes through FillList, which
 * ends in ShowSelected. Work that must wait until the current message is done is posted back to
 * the page and arrives in OnAction.
 */
#include "programs/refstation/main_page.h"

#include "programs/refstation/base_list_dialog.h"
#include "programs/refstation/base_store.h"
#include "programs/refstation/gnss_link.h"
#include "programs/refstation/navigation.h"
#include "programs/refstation/program.h"
#include "programs/refstation/refstation_resource.h"

#include "programs/gnss-common/point_helpers.h"

#include "platform/mfc/message_map_macros.h"

#include <cstring>
#include <optional>
#include <string>

namespace olza::refstation {

// The page reuses the common button ids for its own jobs: "back" adds a base, "next" transfers one
// and "result" deletes one.
BEGIN_MESSAGE_MAP(MainPage, BasePage)
ON_MESSAGE(kWmBasePage, OnAction)
ON_CBN_SELCHANGE(IDC_MAIN_LIST, OnSelect)
ON_BN_CLICKED(IDC_PAGE_EXTRA, OnList)
ON_BN_CLICKED(IDC_PAGE_RESULT, OnDelete)
ON_BN_CLICKED(IDC_PAGE_BACK, OnAdd)
ON_BN_CLICKED(IDC_PAGE_NEXT, OnTransfer)
ON_WM_DESTROY()
END_MESSAGE_MAP()

MainPage::MainPage() : BasePage(IDD_MAIN_PAGE, kPageMain) {}

MainPage::~MainPage() = default;

BOOL MainPage::OnInitDialog() {
    BasePage::OnInitDialog();
    SetTitleText();
    const SettingsSnapshot& s = Program().settings;
    // The digits are plain ASCII, so they can be widened one by one to UTF-16: zone 9 in the world
    // system reads "世界測地系:9系".
    const std::string zone = std::to_string(s.zone);
    m_datum.SubclassDlgItem(IDC_MAIN_DATUM, this);
    m_geoid.SubclassDlgItem(IDC_MAIN_GEOID, this);
    m_datum.SetWindowText(
        ((s.datum != 0 ? u"日本測地系:" : u"世界測地系:") + std::u16string(zone.begin(), zone.end()) + u"系")
            .c_str());
    m_datum.SetState(s.datum != 0 ? 0 : 2);
    m_geoid.SetWindowText(s.geoid != 0 ? u"ジオイド補正あり" : u"ジオイド補正なし");
    m_geoid.SetState(s.geoid != 0 ? 1 : 0);
    m_coords = std::make_unique<CoordinatePanel>();
    m_coords->Create(IDD_COORD_PANEL, this);
    // Created for a VRS base too, though it stays hidden, because ShowSelected fills it without
    // asking for the mode.
    m_receiver = std::make_unique<ReceiverPanel>();
    m_receiver->Create(IDD_RECEIVER_PANEL, this);
    for (auto [panel, placeholder] : {std::pair<CWnd*, int>{m_coords.get(), IDC_MAIN_PANEL1},
                                      std::pair<CWnd*, int>{m_receiver.get(), IDC_MAIN_PANEL2}}) {
        // The panel takes the placeholder's place and id.
        CWnd* box = GetDlgItem(placeholder);
        // The rectangle must be read before the placeholder is destroyed, and turned from screen
        // into page coordinates for MoveWindow. The id is free for the panel only once the
        // placeholder is gone.
        RECT r{};
        box->GetWindowRect(&r);
        ScreenToClient(&r);
        box->DestroyWindow();
        panel->MoveWindow(&r);
        panel->SetDlgCtrlID(placeholder);
    }
    m_coords->ShowWindow(SW_SHOW);
    m_receiver->ShowWindow(Program().Rtk() ? SW_SHOW : SW_HIDE);
    SetDlgItemText(IDC_PAGE_NEXT, Program().Rtk() ? u"転送" : u"");
    m_list.SubclassDlgItem(IDC_MAIN_LIST, this);
    // Comes after the panels, since it ends in ShowSelected, which uses both.
    FillList();
    return TRUE;
}

// WM_DESTROY reaches the page before its child windows go, so the panels can still be closed here
// in an orderly way.
void MainPage::OnDestroy() {
    if (m_coords && m_coords->GetSafeHwnd())
        m_coords->DestroyWindow();
    if (m_receiver && m_receiver->GetSafeHwnd())
        m_receiver->DestroyWindow();
    BasePage::OnDestroy();
}

void MainPage::FillList() {
    m_list.ResetContent();
    const int count = BaseCount();
    if (count == 0) {
        // Item data 0 marks the row as no base; ShowSelected then shows empty panels and the
        // delete and transfer buttons are disabled.
        m_list.SetItemData(m_list.AddString(u"未登録"), 0);
        m_list.SetCurSel(0);
    } else {
        int selected = -1;
        for (int i = 0; i < count; ++i) {
            records::BaseStationRec rec;
            const int32_t part = ReadBase(i, &rec);
            std::u16string name;
            gnsscommon::GetPointName(rec.number, &name);
            const int at = m_list.AddString(BaseItemText(rec.number, name).c_str());
            m_list.SetItemData(at, static_cast<DWORD_PTR>(part));
            if (part == Program().currentBase)
                selected = at;
        }
        // If the current base is not in the list, the last row is taken: with 3 bases, row 2.
        m_list.SetCurSel(selected >= 0 ? selected : count - 1);
    }
    ShowSelected();
}

void MainPage::ShowSelected() {
    const int sel = m_list.GetCurSel();
    const int32_t part = sel < 0 ? 0 : static_cast<int32_t>(m_list.GetItemData(sel));
    std::optional<records::BaseStationRec> rec;
    if (part != 0) {
        records::BaseStationRec r;
        std::memset(static_cast<void*>(&r), 0, sizeof r);
        // An unreadable record shows as a zero record.
        ReadBaseRecord(part, &r);
        rec = r;
    }
    m_coords->Show(rec);
    m_receiver->Show(rec, part);
    Program().currentBase = part;
    EnableButtons();
    if (rec && Program().Rtk()) {
        const bool withGeoid = records::HasGeoid(rec->geoid);
        // The base and the settings disagree about the geoid correction. The warning is posted, so
        // its box opens only after the list, or the page being set up, has finished its work.
        if (withGeoid != (Program().settings.geoid != 0))
            PostMessage(kWmBasePage, kActionGeoidWarning, withGeoid ? 1 : 0);
    }
}

void MainPage::EnableButtons() {
    const bool have = Program().currentBase != 0;
    GetDlgItem(IDC_PAGE_RESULT)->EnableWindow(have);
    // A transfer needs an RTK base, a selected record and a connected receiver; deleting needs
    // just the record.
    GetDlgItem(IDC_PAGE_NEXT)->EnableWindow(Program().Rtk() && have && Link().getConnect() != 0);
}

LRESULT MainPage::OnAction(WPARAM code, LPARAM withGeoid) {
    if (code == kActionGeoidWarning) {
        ShowBox(GetSafeHwnd(), GeoidWarning(withGeoid != 0), u"警告", MB_ICONEXCLAMATION);
    } else if (code == kActionEnd) {
        OnEnd();
    }
    return 0;
}

LRESULT MainPage::OnGnss(WPARAM code, LPARAM) {
    m_positions.Notify(code);
    // Codes 1 and 2 make the page ask for the connection state again, as the transfer button
    // depends on it.
    if (code == 1 || code == 2)
        EnableButtons();
    else if (code == 201 && Program().Rtk())
        PostMessage(kWmBasePage, kActionEnd, 0);
    return 0;
}

void MainPage::OnSelect() {
    ShowSelected();
}

void MainPage::OnList() {
    BaseListDialog list(this);
    if (list.DoModal() == IDOK)
        FillList();
}

void MainPage::OnDelete() {
    const int32_t part = Program().currentBase;
    if (part == 0)
        return;
    if (ShowBox(GetSafeHwnd(), u"選択されている基準点情報を削除します。\nよろしいですか？", u"確認",
                MB_YESNO | MB_ICONEXCLAMATION) != IDYES)
        return;
    if (DeleteBase(part) == 0) {
        // The store refused: the base is still there, and the user must know it.
        ShowBox(GetSafeHwnd(), u"基準点情報を削除できませんでした。\n本機のメモリ残量を確認してください",
                u"エラー", MB_ICONHAND);
        return;
    }
    // Cleared first, so that FillList does not look for the deleted base; ShowSelected then sets
    // the base of the row it falls back to.
    Program().currentBase = 0;
    FillList();
}

void MainPage::OnAdd() {
    Report(kButtonBack);
}

void MainPage::OnTransfer() {
    const int32_t part = Program().currentBase;
    // The same conditions as for the button, asked again because the connection can drop after the
    // button was enabled.
    if (!Program().Rtk() || part == 0 || Link().getConnect() == 0)
        return;
    records::BaseStationRec rec;
    std::memset(static_cast<void*>(&rec), 0, sizeof rec);
    ReadBaseRecord(part, &rec);
    SendBase(GetSafeHwnd(), rec, m_positions);
}

void MainPage::OnEnd() {
    Report(kButtonEnd);
}

} // namespace olza::refstation
