/*
 * Edits three start numbers and their names, which tableprefs keeps. A Pair joins the get and put
 * function of one number and name, so that opening the window and confirming it go through the
 * same table of settings. The fields are filled on opening and written back on OK.
 */
#include "programs/tableobs/settings_dialogs.h"
#include "programs/tableobs/tableobs_resource.h"

#include "libs/tableprefs/tableprefs.h"
#include "platform/core/constants.h"
#include "platform/user/styles.h"

namespace olza::tableobs {
namespace {

constexpr DWORD kAllPopups = 0xFF;

struct Pair {
    void (*get)(int*, WCHAR*);
    void (*put)(int, const WCHAR*);
};
constexpr Pair kTs{JknGetSttNoNm, JknPutSttNoNm};
constexpr Pair kGps{JknGetGpsNoNm, JknPutGpsNoNm};
constexpr Pair kMap{JknGetMapNoNm, JknPutMapNoNm};

} // namespace

StartNumberDialog::StartNumberDialog(CWnd* parent) : TDialog(IDD_TABLE_START_NUMBERS, parent) {}

BOOL StartNumberDialog::OnInitDialog() {
    TDialog::OnInitDialog();
    // Adds the Windows CE OK button to the caption.
    ModifyStyleEx(0, WS_EX_CAPTIONOKBTN);
    // Holds references to the dialog's members, so one loop can serve all three pairs.
    struct Link {
        const Pair& pair;
        TEditInt& number;
        UINT numberId;
        TEditStr& name;
        UINT nameId;
    };
    const Link links[] = {{kTs, m_tsNo, IDC_TABLE_TS_NUMBER, m_tsName, IDC_TABLE_TS_NAME},
                          {kGps, m_gpsNo, IDC_TABLE_GPS_NUMBER, m_gpsName, IDC_TABLE_GPS_NAME},
                          {kMap, m_mapNo, IDC_TABLE_MAP_NUMBER, m_mapName, IDC_TABLE_MAP_NAME}};
    for (const Link& l : links) {
        int number = 0;
        WCHAR name[64]{};
        l.pair.get(&number, name);
        LinkEdit(l.number, l.numberId, number, 1, 99999, 5);
        LinkEdit(l.name, l.nameId, name, 16);
        l.number.ModifyPopupStyle(kAllPopups, 0);
        l.name.ModifyPopupStyle(kAllPopups, 0);
    }
    return TRUE;
}

void StartNumberDialog::OnOK() {
    // All three numbers are checked before the first put, so an empty one leaves every stored pair
    // unchanged. Names are not checked and may be empty.
    if (m_tsNo.IsNull() || m_gpsNo.IsNull() || m_mapNo.IsNull())
        return;
    kTs.put(m_tsNo.GetVal(), static_cast<LPCTSTR>(m_tsName.GetVal()));
    kGps.put(m_gpsNo.GetVal(), static_cast<LPCTSTR>(m_gpsName.GetVal()));
    kMap.put(m_mapNo.GetVal(), static_cast<LPCTSTR>(m_mapName.GetVal()));
    EndDialog(IDOK);
}

} // namespace olza::tableobs
