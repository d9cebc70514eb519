#include "programs/kinobs/antenna_page.h"

#include "programs/kinobs/gnss_link.h"
#include "programs/kinobs/kinobs_resource.h"
#include "programs/kinobs/program.h"
#include "programs/kinobs/work_record.h"

#include "libs/gnssprefs/gnssprefs.h"
#include "libs/prefstore/prefstore.h"
#include "platform/mfc/message_map_macros.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace olza::kinobs {

namespace {

std::u16string StrSetting(const char16_t* key) {
    WCHAR text[260] = {};
    GetStrJkn(key, text);
    return text;
}

int IntOf(const std::u16string& text) {
    std::string narrow(text.begin(), text.end());
    return std::atoi(narrow.c_str());
}

std::u16string HeightText(double metres) {
    char text[64];
    std::snprintf(text, sizeof text, "%.3f", metres);
    return std::u16string(text, text + std::char_traits<char>::length(text));
}

} // namespace

int HeightMillimetres(double metres) {
    return static_cast<int>(std::lround(metres * 1000.0));
}

BEGIN_MESSAGE_MAP(AntennaPage, RoverPage)
ON_BN_CLICKED(IDC_ANT_SERIAL_DROP, OnSerialDrop)
ON_BN_CLICKED(IDC_ANT_HEIGHT_DROP, OnHeightDrop)
ON_CBN_SELCHANGE(IDC_ANT_SERIAL_HISTORY, OnSerialChosen)
ON_CBN_SELCHANGE(IDC_ANT_HEIGHT_HISTORY, OnHeightChosen)
ON_BN_CLICKED(IDC_ANT_DIALOG, OnAntennaDialog)
ON_BN_CLICKED(IDC_PAGE_NEXT, OnNext)
END_MESSAGE_MAP()

AntennaPage::AntennaPage() : RoverPage(IDD_ANTENNA_PAGE, kSlotAntenna) {}

BOOL AntennaPage::OnInitDialog() {
    RoverPage::OnInitDialog();
    SetTitleText();
    m_type.SubclassDlgItem(IDC_ANT_TYPE, this);
    const int count = GetAntCnt();
    for (int i = 0; i < count; ++i) {
        int code = 0;
        WCHAR name[260] = {};
        if (GetAntList(i, &code, name) != 0)
            continue;
        m_type.AddString(name);
        m_codes.push_back(code);
    }
    SelectType(IntOf(StrSetting(u"RovAntenaType")));
    if (SelectedType() < 0 && !m_codes.empty())
        m_type.SetCurSel(0);
    LinkEdit(m_serial, IDC_ANT_SERIAL, StrSetting(u"RovAntenaSno").c_str(), 20);
    LinkEdit(m_height, IDC_ANT_HEIGHT, IntOf(StrSetting(u"RovAntenaHigt")) * 0.001, 0.0, 8.192, 3, 5);
    m_serialHistory.SubclassDlgItem(IDC_ANT_SERIAL_HISTORY, this);
    m_heightHistory.SubclassDlgItem(IDC_ANT_HEIGHT_HISTORY, this);
    m_serialHistory.Load(u"GpsAntSnoHist");
    m_heightHistory.Load(u"GpsAntHgtHist");
    InternalAntennaCheck();
    return TRUE;
}

void AntennaPage::SelectType(int code) {
    for (size_t i = 0; i < m_codes.size(); ++i)
        if (m_codes[i] == code) {
            m_type.SetCurSel(static_cast<int>(i));
            return;
        }
}

int AntennaPage::SelectedType() const {
    const int sel = m_type.GetCurSel();
    return sel < 0 || static_cast<size_t>(sel) >= m_codes.size() ? -1 : m_codes[static_cast<size_t>(sel)];
}

// A receiver with a built-in antenna fixes the type and the serial number.
void AntennaPage::InternalAntennaCheck() {
    const bool internal = Link().getInternal() != 0;
    if (internal) {
        uint16_t type = 0;
        float height = 0;
        Link().getAnt(&type, &height);
        SelectType(type);
        WCHAR model[32] = {}, serial[32] = {};
        Link().getRecvInfo(model, serial);
        m_serial.SetVal(serial);
    }
    m_type.EnableWindow(!internal);
    m_serial.EnableWindow(!internal);
    GetDlgItem(IDC_ANT_SERIAL_DROP)->EnableWindow(!internal);
}

LRESULT AntennaPage::OnGnss(WPARAM code) {
    if (code == 31) {
        uint16_t type = 0;
        float height = 0;
        Link().getAnt(&type, &height);
        SelectType(type);
        m_height.SetVal(HeightMillimetres(height) * 0.001);
    } else if (code == 1 || code == 2) {
        InternalAntennaCheck();
    }
    return 0;
}

void AntennaPage::OnSerialDrop() {
    const std::u16string text = m_serial.GetVal().GetString();
    const int at = text.empty() ? -1 : m_serialHistory.FindString(-1, text.c_str());
    m_serialHistory.SetCurSel(at);
    m_serialHistory.ShowDropDown(TRUE);
}

void AntennaPage::OnHeightDrop() {
    const int at =
        m_height.IsNull() ? -1 : m_heightHistory.FindString(-1, HeightText(m_height.GetVal()).c_str());
    m_heightHistory.SetCurSel(at);
    m_heightHistory.ShowDropDown(TRUE);
}

void AntennaPage::OnSerialChosen() {
    const int sel = m_serialHistory.GetCurSel();
    if (sel >= 0 && static_cast<size_t>(sel) < m_serialHistory.Items().size())
        m_serial.SetVal(m_serialHistory.Items()[static_cast<size_t>(sel)].c_str());
}

void AntennaPage::OnHeightChosen() {
    const int sel = m_heightHistory.GetCurSel();
    if (sel < 0 || static_cast<size_t>(sel) >= m_heightHistory.Items().size())
        return;
    const std::u16string& text = m_heightHistory.Items()[static_cast<size_t>(sel)];
    m_height.SetVal(std::atof(std::string(text.begin(), text.end()).c_str()));
}

void AntennaPage::OnAntennaDialog() {
    Link().setAnt(static_cast<int16_t>(SelectedType() < 0 ? 0 : SelectedType()),
                  m_height.IsNull() ? 0.0f : static_cast<float>(m_height.GetVal()));
    Link().dlgAnt();
}

void AntennaPage::OnNext() {
    const int type = SelectedType();
    if (type < 0) {
        Box(u"アンテナ種類を選択してください。", u"エラー", MB_ICONHAND);
        return;
    }
    if (m_height.IsNull()) {
        Box(u"アンテナ高を入力してください。", u"エラー", MB_ICONHAND);
        m_height.SetFocus();
        return;
    }
    const double height = m_height.GetVal();
    Link().setAnt(static_cast<int16_t>(type), static_cast<float>(height));
    char text[32];
    std::snprintf(text, sizeof text, "%d", type);
    SetStrJkn(u"RovAntenaType", std::u16string(text, text + std::char_traits<char>::length(text)).c_str());
    const std::u16string serial = m_serial.GetVal().GetString();
    SetStrJkn(u"RovAntenaSno", serial.c_str());
    std::snprintf(text, sizeof text, "%d", HeightMillimetres(height));
    SetStrJkn(u"RovAntenaHigt", std::u16string(text, text + std::char_traits<char>::length(text)).c_str());
    if (!serial.empty()) {
        m_serialHistory.Add(serial);
        m_serialHistory.Save(u"GpsAntSnoHist");
    }
    m_heightHistory.Add(HeightText(height));
    m_heightHistory.Save(u"GpsAntHgtHist");
    if (Program().vrs && Work().job.baseChoice == 0)
        Work().LoadObservations(0);
    Nav(kNavNext);
}

} // namespace olza::kinobs
