/*
 * Takes the control point a new base stands on and puts its number, name and position into the
 * wizard's draft. TakeBasePoint does the checking and returns 0 for a refusal it has already
 * reported; OnNext then leaves the page open. Only a point with complete coordinates sets the
 * position.
 */
#include "programs/refstation/base_point_page.h"

#include "programs/refstation/base_store.h"
#include "programs/refstation/navigation.h"
#include "programs/refstation/program.h"
#include "programs/refstation/refstation_resource.h"

#include "programs/gnss-common/point_helpers.h"

#include "platform/mfc/message_map_macros.h"

namespace olza::refstation {

int32_t TakeBasePoint(HWND owner, TEditPno& number, bool store, std::u16string* name) {
    int value = 0;
    CString typed;
    // Both calls give 0 for success. ReadPnonm fills value and typed, whereas PutPnonm returns no
    // number, which is why the store path asks for it afterwards.
    if ((store ? number.PutPnonm() : number.ReadPnonm(&value, &typed)) != 0) {
        ShowBox(owner, u"基準点No/名称を入力してください。", u"エラー", MB_ICONHAND);
        number.SetFocusPnonm();
        return 0;
    }
    if (store)
        value = number.GetPno();
    if (BaseNumberUsed(value)) {
        ShowBox(owner, u"入力された基準点はすでに登録されています。", u"エラー", MB_ICONHAND);
        number.SetFocusPnonm();
        return 0;
    }
    if (store)
        gnsscommon::GetPointName(value, name);
    else
        *name = typed.GetString();
    return value;
}

BEGIN_MESSAGE_MAP(BasePointPage, BasePage)
ON_BN_CLICKED(IDC_PAGE_NEXT, OnNext)
END_MESSAGE_MAP()

BasePointPage::BasePointPage(BaseDraft& draft)
    : BasePage(IDD_BASE_POINT_PAGE, kPageBasePoint), m_draft(draft) {}

BOOL BasePointPage::OnInitDialog() {
    BasePage::OnInitDialog();
    SetTitleText();
    ShowSetupSteps();
    LinkEdits(m_number, IDC_POINT_NO, m_name, IDC_POINT_NAME);
    // A number already in the draft is shown again; 0 or less means none was chosen yet.
    if (m_draft.rec.number > 0)
        m_number.SetPno(m_draft.rec.number);
    SetDlgItemText(IDC_PAGE_TEXT, Program().Rtk() ? u"受信機を設置する基準点の\nNOと名称を入力してください。"
                                                  : u"登録する仮想基準点の\nNOと名称を入力してください。");
    return TRUE;
}

void BasePointPage::OnNext() {
    // The name as the coordinate list now holds it.
    const int32_t number = TakeBasePoint(GetSafeHwnd(), m_number, true, &m_draft.name);
    if (number == 0)
        return;
    records::BaseStationRec& rec = m_draft.rec;
    rec.number = number;
    double x = 0, y = 0, z = 0;
    // All three coordinates must be there. A point with X and Y but no Z takes the other branch.
    if (m_number.GetXY(&x, &y) == 0 && m_number.GetZ(&z) == 0) {
        rec.kind = records::kPosPlane;
        rec.a = x;
        rec.b = y;
        rec.c = z;
    } else {
        // Zeros replace whatever an earlier pass through the page left, so coordinates of a
        // previously chosen point cannot stay with the new number.
        rec.kind = records::kPosDatum;
        rec.a = rec.b = rec.c = 0.0;
    }
    Report(kButtonNext);
}

} // namespace olza::refstation
