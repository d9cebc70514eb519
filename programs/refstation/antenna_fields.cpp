#include "programs/refstation/antenna_fields.h"

#include "programs/refstation/gnss_link.h"
#include "programs/refstation/program.h"
#include "programs/refstation/refstation_resource.h"
#include "programs/refstation/settings.h"

#include "programs/gnss-common/formats.h"

#include "libs/formkit/tdialog.h"
#include "libs/gnssprefs/gnssprefs.h"
#include "libs/prefstore/prefstore.h"

#include <cstdlib>

namespace olza::refstation {

namespace {

constexpr const char16_t* kSerialHistory = u"GpsAntSnoHist";
constexpr const char16_t* kHeightHistory = u"GpsAntHgtHist";

} // namespace

void AntennaFields::Bind(TDialog& page) {
    m_page = &page;
    m_list.SubclassDlgItem(IDC_ANT_TYPE, &page);
    const int count = GetAntCnt();
    for (int i = 0; i < count; ++i) {
        int code = 0;
        WCHAR name[260] = {};
        if (GetAntList(i, &code, name) != 0)
            continue;
        const int at = m_list.AddString(name);
        m_list.SetItemData(at, static_cast<DWORD_PTR>(code));
        m_codes.push_back(code);
    }
    SelectType(GetIntJkn(u"BasAntenaType"));
    page.LinkEdit(m_serial, IDC_ANT_SERIAL, TextSetting(u"BasAntenaSno").c_str(), 20);
    page.LinkEdit(m_height, IDC_ANT_HEIGHT, GetIntJkn(u"BasAntenaHigt") * 0.001, 0.0, 8.192, 3, 5);
    m_serialHistory.SubclassDlgItem(IDC_SERIAL_HISTORY, &page);
    m_heightHistory.SubclassDlgItem(IDC_HEIGHT_HISTORY, &page);
    m_serialHistory.Load(kSerialHistory);
    m_heightHistory.Load(kHeightHistory);
    CheckInternal();
}

void AntennaFields::SelectType(int code) {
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
    const bool internal = Link().getInternal() == 1;
    if (internal) {
        uint16_t type = 0;
        float height = 0;
        Link().getAnt(&type, &height);
        SelectType(type);
        WCHAR model[32] = {}, serial[32] = {};
        Link().getRecvInfo(model, serial);
        m_serial.SetVal(serial);
    }
    m_list.EnableWindow(!internal);
    m_serial.EnableWindow(!internal);
    m_page->GetDlgItem(IDC_SERIAL_DROP)->EnableWindow(!internal);
}

void AntennaFields::TakeLinkAntenna() {
    uint16_t type = 0;
    float height = 0;
    Link().getAnt(&type, &height);
    SelectType(type);
    m_height.SetVal(gnsscommon::RoundedMillimetres(height) * 0.001);
}

void AntennaFields::Guide() {
    const int code = SelectedCode();
    Link().setAnt(static_cast<int16_t>(code < 0 ? 0 : code),
                  m_height.IsNull() ? 0.0f : static_cast<float>(m_height.GetVal()));
    Link().dlgAnt();
}

void AntennaFields::OnSerialDrop() {
    m_serialHistory.DropFor(m_serial.GetVal().GetString());
}

void AntennaFields::OnHeightDrop() {
    m_heightHistory.DropFor(m_height.IsNull() ? std::u16string()
                                              : gnsscommon::FormatFixed(m_height.GetVal(), 3));
}

void AntennaFields::OnSerialChosen() {
    if (const std::u16string* text = m_serialHistory.Chosen())
        m_serial.SetVal(text->c_str());
}

void AntennaFields::OnHeightChosen() {
    if (const std::u16string* text = m_heightHistory.Chosen())
        m_height.SetVal(std::atof(std::string(text->begin(), text->end()).c_str()));
}

bool AntennaFields::Take(HWND owner, AntennaChoice* out) {
    const int code = SelectedCode();
    if (code < 0) {
        ShowBox(owner, u"アンテナ種類を選択してください。", u"エラー", MB_ICONHAND);
        m_list.SetFocus();
        return false;
    }
    if (m_height.IsNull()) {
        ShowBox(owner, u"アンテナ高を入力してください。", u"エラー", MB_ICONHAND);
        m_height.SetFocus();
        return false;
    }
    out->code = code;
    out->serial = m_serial.GetVal().GetString();
    out->height = m_height.GetVal();
    return true;
}

void AntennaFields::Save(const AntennaChoice& choice) {
    SetIntJkn(u"BasAntenaType", choice.code);
    SetStrJkn(u"BasAntenaSno", choice.serial.c_str());
    SetIntJkn(u"BasAntenaHigt", gnsscommon::RoundedMillimetres(choice.height));
    if (!choice.serial.empty()) {
        m_serialHistory.Add(choice.serial);
        m_serialHistory.Save(kSerialHistory);
    }
    m_heightHistory.Add(gnsscommon::FormatFixed(choice.height, 3));
    m_heightHistory.Save(kHeightHistory);
}

} // namespace olza::refstation
