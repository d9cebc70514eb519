/*
 * Fills and reads a page's antenna type, serial number and height, with a history for each of the
 * last two. Bind has to run first, since it attaches the controls and keeps the link calls the
 * other methods use. A list row number doubles as the index into m_codes, so selecting and reading
 * a type both depend on the two staying in step. Check hands the entries to the caller, and
 * SaveHistories takes such a choice.
 */
#include "programs/gnss-common/antenna_fields.h"

#include "programs/gnss-common/formats.h"

#include "libs/formkit/tdialog.h"
#include "libs/gnssprefs/gnssprefs.h"

#include <cstdlib>

namespace olza::gnsscommon {

namespace {

constexpr const char16_t* kSerialHistory = u"GpsAntSnoHist";
constexpr const char16_t* kHeightHistory = u"GpsAntHgtHist";

} // namespace

void AntennaFields::Bind(TDialog& page, const AntennaControls& ids, AntennaLink link, const AntennaChoice& stored) {
    m_page = &page;
    m_ids = ids;
    m_link = std::move(link);
    m_list.SubclassDlgItem(ids.type, &page);
    const int count = GetAntCnt();
    for (int i = 0; i < count; ++i) {
        int code = 0;
        WCHAR name[260] = {};
        // An entry that cannot be read gets neither a row nor a code, so both stay in step; the
        // list must also keep its rows unsorted.
        if (GetAntList(i, &code, name) != 0)
            continue;
        const int at = m_list.AddString(name);
        m_list.SetItemData(at, static_cast<DWORD_PTR>(code));
        m_codes.push_back(code);
    }
    SelectType(stored.code);
    page.LinkEdit(m_serial, ids.serial, stored.serial.c_str(), 20);
    page.LinkEdit(m_height, ids.height, stored.height, 0.0, 8.192, 3, 5);
    m_serialHistory.SubclassDlgItem(ids.serialHistory, &page);
    m_heightHistory.SubclassDlgItem(ids.heightHistory, &page);
    m_serialHistory.Load(kSerialHistory);
    m_heightHistory.Load(kHeightHistory);
    // Comes last because a built-in antenna replaces the stored type and serial number shown
    // above.
    CheckInternal();
}

void AntennaFields::SelectType(int code) {
    // An unknown code falls back to row 0; with an empty table, -1 leaves nothing selected.
    int at = m_codes.empty() ? -1 : 0;
    for (size_t i = 0; i < m_codes.size(); ++i)
        if (m_codes[i] == code)
            at = static_cast<int>(i);
    m_list.SetCurSel(at);
}

int AntennaFields::SelectedCode() const {
    const int sel = m_list.GetCurSel();
    return sel < 0 || static_cast<size_t>(sel) >= m_codes.size() ? -1 : m_codes[static_cast<size_t>(sel)];
}

void AntennaFields::CheckInternal() {
    const bool internal = m_link.internal() == 1;
    if (internal) {
        uint16_t type = 0;
        float height = 0;
        // The height read here is not used, so the one in the field stays.
        m_link.getAnt(&type, &height);
        SelectType(type);
        WCHAR model[32] = {}, serial[32] = {};
        m_link.recvInfo(model, serial);
        m_serial.SetVal(serial);
    }
    m_list.EnableWindow(!internal);
    m_serial.EnableWindow(!internal);
    m_page->GetDlgItem(m_ids.serialDrop)->EnableWindow(!internal);
}

void AntennaFields::TakeLinkAntenna() {
    uint16_t type = 0;
    float height = 0;
    m_link.getAnt(&type, &height);
    SelectType(type);
    // A float cannot hold 2.046 exactly; going through 2046 whole millimetres drops its stray
    // digits.
    m_height.SetVal(RoundedMillimetres(height) * 0.001);
}

void AntennaFields::Guide() {
    const int code = SelectedCode();
    m_link.setAnt(static_cast<int16_t>(code < 0 ? 0 : code),
                  m_height.IsNull() ? 0.0f : static_cast<float>(m_height.GetVal()));
    m_link.dlgAnt();
}

void AntennaFields::OnSerialDrop() {
    m_serialHistory.DropFor(m_serial.GetVal().GetString());
}

void AntennaFields::OnHeightDrop() {
    // Three decimals match the text SaveHistories stores: 1.5 is looked up as "1.500".
    m_heightHistory.DropFor(m_height.IsNull() ? std::u16string() : FormatFixed(m_height.GetVal(), 3));
}

void AntennaFields::OnSerialChosen() {
    if (const std::u16string* text = m_serialHistory.Chosen())
        m_serial.SetVal(text->c_str());
}

void AntennaFields::OnHeightChosen() {
    if (const std::u16string* text = m_heightHistory.Chosen())
        m_height.SetVal(std::atof(std::string(text->begin(), text->end()).c_str()));
}

const char16_t* AntennaFields::Check(AntennaChoice* out) {
    const int code = SelectedCode();
    // A refusal leaves out untouched. An empty serial number is accepted.
    if (code < 0) {
        m_list.SetFocus();
        return u"アンテナ種類を選択してください。";
    }
    if (m_height.IsNull()) {
        m_height.SetFocus();
        return u"アンテナ高を入力してください。";
    }
    out->code = code;
    out->serial = m_serial.GetVal().GetString();
    out->height = m_height.GetVal();
    return nullptr;
}

void AntennaFields::SaveHistories(const AntennaChoice& choice) {
    // An empty entry at the front would make LoadHistory stop at once and hide the rest.
    if (!choice.serial.empty()) {
        m_serialHistory.Add(choice.serial);
        m_serialHistory.Save(kSerialHistory);
    }
    m_heightHistory.Add(FormatFixed(choice.height, 3));
    m_heightHistory.Save(kHeightHistory);
}

} // namespace olza::gnsscommon
