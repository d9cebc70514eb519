/*
 * Carries the rover antenna choice between the page's fields, the settings and the GNSS link. The
 * page opens with the stored choice, and messages from the link may refresh or check the fields
 * while it is shown. Next runs the check and store step, and the page moves on only when that
 * succeeds.
 */
#include "programs/kinobs/antenna_page.h"

#include "programs/kinobs/gnss_link.h"
#include "programs/kinobs/kinobs_resource.h"
#include "programs/kinobs/program.h"
#include "programs/kinobs/settings.h"
#include "programs/kinobs/work_record.h"

#include "programs/gnss-common/formats.h"

#include "libs/prefstore/prefstore.h"
#include "platform/mfc/message_map_macros.h"

#include <cstdio>
#include <cstdlib>

namespace olza::kinobs {

namespace {

std::u16string StrSetting(const char16_t* key) {
    // The buffer starts zeroed, so a setting that writes nothing reads as an empty string.
    WCHAR text[260] = {};
    GetStrJkn(key, text);
    return text;
}

} // namespace

gnsscommon::AntennaChoice StoredRoverAntenna() {
    // The height is kept as whole millimetres and used in metres: 1800 becomes 1.8.
    return {RoverAntennaSetting(u"RovAntenaType"), StrSetting(u"RovAntenaSno"),
            RoverAntennaSetting(u"RovAntenaHigt") * 0.001};
}

const char16_t* StoreRoverAntenna(gnsscommon::AntennaFields& fields) {
    gnsscommon::AntennaChoice choice;
    // The check comes before any store, so a refused entry leaves the link, the settings and the
    // histories as they were.
    if (const char16_t* message = fields.Check(&choice))
        return message;
    // The link gets the checked height itself, while the setting below is rounded to millimetres:
    // 1.2346 m is stored as 1235 and reads back as 1.235.
    Link().setAnt(static_cast<int16_t>(choice.code), static_cast<float>(choice.height));
    SetIntJkn(u"RovAntenaType", choice.code);
    SetStrJkn(u"RovAntenaSno", choice.serial.c_str());
    SetIntJkn(u"RovAntenaHigt", gnsscommon::RoundedMillimetres(choice.height));
    fields.SaveHistories(choice);
    return nullptr;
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
    m_fields.Bind(*this,
                  {IDC_ANT_TYPE, IDC_ANT_SERIAL, IDC_ANT_HEIGHT, IDC_ANT_SERIAL_DROP, IDC_ANT_SERIAL_HISTORY,
                   IDC_ANT_HEIGHT_HISTORY},
                  gnsscommon::AntennaLinkOf(Link), StoredRoverAntenna());
    return TRUE;
}

LRESULT AntennaPage::OnGnss(WPARAM code) {
    if (code == 31)
        m_fields.TakeLinkAntenna();
    else if (code == 1 || code == 2)
        m_fields.CheckInternal();
    return 0;
}

void AntennaPage::OnNext() {
    if (const char16_t* message = StoreRoverAntenna(m_fields)) {
        Box(message, u"エラー", MB_ICONHAND);
        return;
    }
    // In this case the observations are loaded here under base number 0; StartRun loads them under
    // the number of the chosen base.
    if (Program().vrs && Work().job.baseChoice == 0)
        Work().LoadObservations(0);
    Nav(kNavNext);
}

} // namespace olza::kinobs
