/*
 * Fills a page's receiver controls, reads them back and stores the choice. Bind must come first:
 * it keeps the page pointer and builds m_codes, the receiver codes that Take later looks up by
 * list position. CheckConnected lets a connected receiver override the stored defaults, and Save
 * makes a taken choice the next default.
 */
#include "programs/refstation/receiver_fields.h"

#include "programs/refstation/gnss_link.h"
#include "programs/refstation/program.h"
#include "programs/refstation/refstation_resource.h"
#include "programs/refstation/settings.h"

#include "libs/formkit/tdialog.h"
#include "libs/gnssprefs/gnssprefs.h"
#include "libs/prefstore/prefstore.h"

namespace olza::refstation {

namespace {

constexpr const char16_t* kSerialHistory = u"GpsRcvSnoHist";

} // namespace

void ReceiverFields::Bind(TDialog& page) {
    m_page = &page;
    m_list.SubclassDlgItem(IDC_RCV_TYPE, &page);
    const int count = GetRcvCnt();
    for (int i = 0; i < count; ++i) {
        int code = 0;
        WCHAR name[260] = {};
        // An entry that cannot be read goes into neither the list nor m_codes, so the two keep the
        // same length.
        if (GetRcvList(i, &code, name) != 0)
            continue;
        const int at = m_list.AddString(name);
        m_list.SetItemData(at, static_cast<DWORD_PTR>(code));
        m_codes.push_back(code);
    }
    const int stored = GetIntJkn(u"BasReceivType");
    // With no code equal to the stored one the list stays unselected, and Take will ask for a
    // model.
    m_list.SetCurSel(-1);
    for (size_t i = 0; i < m_codes.size(); ++i)
        if (m_codes[i] == stored)
            m_list.SetCurSel(static_cast<int>(i));
    page.LinkEdit(m_serial, IDC_RCV_SERIAL, TextSetting(u"BasReceivSno").c_str(), 20);
    m_history.SubclassDlgItem(IDC_SERIAL_HISTORY, &page);
    m_history.Load(kSerialHistory);
    CheckConnected();
}

void ReceiverFields::CheckConnected() {
    const bool connected = Link().getConnect() != 0;
    bool known = true;
    if (connected) {
        WCHAR model[32] = {}, serial[32] = {};
        Link().getRecvInfo(model, serial);
        const int at = m_list.FindStringExact(-1, model);
        // A model that is not found gives -1, which clears the selection, so the stored default
        // does not pass for the connected receiver.
        m_list.SetCurSel(at);
        known = at >= 0;
        m_serial.SetVal(serial);
    }
    // A model the table does not know stays choosable: a locked empty list would be a dead end.
    m_list.EnableWindow(!connected || !known);
    m_serial.EnableWindow(!connected);
    m_page->GetDlgItem(IDC_SERIAL_DROP)->EnableWindow(!connected);
}

void ReceiverFields::OnSerialDrop() {
    m_history.DropFor(m_serial.GetVal().GetString());
}

void ReceiverFields::OnSerialChosen() {
    if (const std::u16string* text = m_history.Chosen())
        m_serial.SetVal(text->c_str());
}

bool ReceiverFields::Take(HWND owner, ReceiverChoice* out) {
    const int sel = m_list.GetCurSel();
    // No selection is -1; the upper bound protects the index into m_codes.
    if (sel < 0 || static_cast<size_t>(sel) >= m_codes.size()) {
        ShowBox(owner, u"受信機種類を選択してください。", u"エラー", MB_ICONHAND);
        m_list.SetFocus();
        return false;
    }
    CString model;
    m_list.GetLBText(sel, model);
    out->code = m_codes[static_cast<size_t>(sel)];
    out->model = model.GetString();
    out->serial = m_serial.GetVal().GetString();
    return true;
}

void ReceiverFields::Save(const ReceiverChoice& choice) {
    SetIntJkn(u"BasReceivType", choice.code);
    SetStrJkn(u"BasReceivSno", choice.serial.c_str());
    // An empty serial number still replaces the stored default but stays out of the history.
    if (!choice.serial.empty()) {
        m_history.Add(choice.serial);
        m_history.Save(kSerialHistory);
    }
}

} // namespace olza::refstation
