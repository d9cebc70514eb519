/*
 * Leads the user from the choice of method through the sightings to the result page. The start
 * page stores the one-point or two-point choice, and the measuring page reads it to decide how
 * many steps to take. A completed sighting fills m_sighting and posts a page message; Step() files
 * it and either moves on or finishes, and finishing sets the plane or the centre before the result
 * page opens. For a corner with a plane already kept, a skip key goes straight to the result.
 */
#include "shell/tstab/functions/ofs_step_pages.h"

#include "shell/tstab/functions/fn_pictures.h"
#include "shell/tstab/functions/functions_resource.h"
#include "shell/tstab/functions/ofs_calc.h"
#include "shell/tstab/ts_paint.h"
#include "shell/tstab/ts_settings.h"
#include "shell/tstab/ts_shared.h"
#include "shell/tstab/tstab_resource.h"

#include "common/shell_messages.h"
#include "libs/tslink/tslink.h"

#include "platform/core/constants.h"
#include "platform/mfc/message_map_macros.h"

namespace olza::tstab {
namespace {

constexpr int kChoicePicture = 50;
constexpr int kStepWidth = 74;
constexpr int kStepHeight = 66;
constexpr char16_t kSkip[] = u"ｽｷｯﾌﾟ";

bool skip_offered() {
    return GetOfsObsKind() == kOfsCorner && IsOfsPlaneUnset() == 0;
}

struct Guidance {
    int kind;
    int two;
    int step;
    const char16_t* lines[3];
    FnPicture picture;
};
constexpr const char16_t* kPress[] = {u"[測距]または[REC]キー", u"を押してください。"};
// PaintContent() looks a row up by kind, two-point flag and step, where kind 1 is the centre and 0
// the corner. A step without a row here would leave the display without guidance.
const Guidance kGuidance[] = {
    {0, 0, 0, {u"基準点を視準後、", kPress[0], kPress[1]}, FnPicture::StepFace},
    {0, 1, 0, {u"１点目基準点を視準後、", kPress[0], kPress[1]}, FnPicture::StepOblique1},
    {0, 1, 1, {u"２点目基準点を視準後、", kPress[0], kPress[1]}, FnPicture::StepOblique2},
    {1, 0, 0, {u"地物の中心を視準後、", kPress[0], kPress[1]}, FnPicture::StepCentre},
    {1, 1, 0, {u"地物の円周上を視準後、", kPress[0], kPress[1]}, FnPicture::StepFront},
    {1, 1, 1, {u"地物の左側接線方向を", u"視準後、[REC]キーを", u"押してください。"}, FnPicture::StepLeft},
    {1, 1, 2, {u"地物の右側接線方向を", u"視準後、[REC]キーを", u"押してください。"}, FnPicture::StepRight},
};

} // namespace

const char16_t* OfsKindTitle(int kind) {
    switch (kind) {
    case kOfsCentre:
        return u"芯出観測";
    case kOfsCornerOffset:
        return u"角出観測（オフセット）";
    default:
        return u"角出観測";
    }
}

void OfsSkipToResult(FnPage& page) {
    // The condition is tested again here because the start page calls this for the fourth key even
    // when that key is blank.
    if (!skip_offered())
        return;
    if (OfsReuseBasePlane() != 0) {
        page.CalcErrorBox();
        return;
    }
    page.OpenNextPage(IDD_OFS_OBS);
}

// ---- the start page ----

BEGIN_MESSAGE_MAP(OfsRefDialog, FnPage)
ON_COMMAND_RANGE(IDC_TS_FUNC1, IDC_TS_FUNC4, OnFunction)
ON_COMMAND_RANGE(IDC_FN_ONE, IDC_FN_TWO, OnChoice)
END_MESSAGE_MAP()

OfsRefDialog::OfsRefDialog() : FnPage(IDD_OFS_REF) {}

BOOL OfsRefDialog::CreatePage(CWnd* owner) {
    return FnPage::CreatePage(owner, GetOfsObsFromMenu() != 0);
}

BOOL OfsRefDialog::OnInitDialog() {
    FnPage::OnInitDialog();
    SetButtons(u"終了", u"", u"", skip_offered() ? kSkip : u"");
    ShowWindow(SW_SHOWNORMAL);
    return TRUE;
}

const char16_t* OfsRefDialog::Title() const {
    return OfsKindTitle(GetOfsObsKind());
}

void OfsRefDialog::OnFunction(UINT nID) {
    if (nID == IDC_TS_FUNC1)
        OnCancel();
    else if (nID == IDC_TS_FUNC4)
        OfsSkipToResult(*this);
}

void OfsRefDialog::OnChoice(UINT nID) {
    SetOfsTwoPoint(nID == IDC_FN_TWO ? 1 : 0);
    OpenNextPage(IDD_OFS_MSR);
}

void OfsRefDialog::PaintContent(HDC dc) {
    const bool centre = GetOfsObsKind() == kOfsCentre;
    const FnPicture pictures[] = {centre ? FnPicture::CentreOne : FnPicture::CornerSquare,
                                  centre ? FnPicture::CentreTangents : FnPicture::CornerOblique};
    // IDC_FN_ONE and IDC_FN_TWO must be consecutive, because the second picture is placed over the
    // control IDC_FN_ONE + 1.
    for (int i = 0; i < 2; ++i)
        DrawFnPicture(dc, pictures[i],
                      PictureOver(ControlRect(this, IDC_FN_ONE + i), kChoicePicture, kChoicePicture));
}

// ---- the measuring page ----

BEGIN_MESSAGE_MAP(OfsMsrDialog, FnPage)
ON_COMMAND_RANGE(IDC_TS_FUNC1, IDC_TS_FUNC4, OnFunction)
ON_MESSAGE(WM_INSTEVENT, OnInstEvent)
ON_MESSAGE(WM_TSPAGE, OnPageRequest)
END_MESSAGE_MAP()

OfsMsrDialog::OfsMsrDialog() : FnPage(IDD_OFS_MSR) {}

BOOL OfsMsrDialog::CreatePage(CWnd* owner) {
    m_step = 0;
    m_pictures = TSLINKGetStatus(1) == 0;
    return FnPage::CreatePage(owner, GetOfsObsFromMenu() != 0);
}

BOOL OfsMsrDialog::OnInitDialog() {
    FnPage::OnInitDialog();
    m_count = m_fromMenu ? GetFncAveCount() : GetAveCount();
    UpdateButtons();
    ShowWindow(SW_SHOWNORMAL);
    return TRUE;
}

const char16_t* OfsMsrDialog::Title() const {
    return OfsKindTitle(GetOfsObsKind());
}

// The two tangent sightings of a circle need angles only; OnInstEvent() uses this to avoid
// starting a distance measurement there.
bool OfsMsrDialog::TangentStep() const {
    return GetOfsObsKind() == kOfsCentre && m_step > 0;
}

void OfsMsrDialog::UpdateButtons() {
    // Skip moves to the third key when the page comes from the menu, because the fourth then
    // carries the averaging key. After the first sighting only the quit key is left.
    const char16_t* skip = m_step == 0 && skip_offered() ? kSkip : u"";
    if (m_step > 0)
        SetButtons(u"終了", u"", u"", u"");
    else if (m_fromMenu)
        SetButtons(u"終了", u"", skip, u"平均");
    else
        SetButtons(u"終了", u"", u"", skip);
}

void OfsMsrDialog::OnFunction(UINT nID) {
    TSLINKStopDist();
    // The text decides rather than the id, since skip can sit on either of two keys; a blank key
    // just stops the distance measurement.
    const std::u16string text = ButtonText(static_cast<int>(nID));
    if (nID == IDC_TS_FUNC1)
        OnCancel();
    else if (text == kSkip)
        OfsSkipToResult(*this);
    else if (text == u"平均")
        AskAveCount(&m_count);
}

LRESULT OfsMsrDialog::OnInstEvent(WPARAM wParam, LPARAM) {
    const int code = static_cast<int>(wParam);
    if (code == 20 || code == 22) {
        TSLINKStopDist();
        const int ha = TSLINKGetAngleData(1);
        const int va = TSLINKGetAngleData(3);
        // Angles arrive in arc-seconds and are kept in 1/16": 1 degree is 3600, stored as 57600.
        // The left-running angle below stays in arc-seconds.
        m_sighting =
            NCogoAngDist{ha * 16, va * 16, TSLINKGetDistData(4), TSLINKGetDistData(5), TSLINKGetDistData(6)};
        m_sightingHl = TSLINKGetAngleData(2);
        if (!m_fromMenu)
            TSLINKSetFrontPointAngle(ha, va);
        // Posted, not sent, so this handler can return before Step() runs and possibly opens the
        // next page.
        PostMessage(WM_TSPAGE, 0, 0);
    } else if ((code == 40 || code == 41) && !TangentStep()) {
        TSLINKStartDistWithAve(m_count);
    } else if (code == 41) {
        TSLINKPlaySound(1);
        // Only the angles are replaced; the distances still belong to the first sighting, and
        // Step() takes nothing but the two angles here.
        m_sighting.azimuth = TSLINKGetAngleData(1) * 16;
        m_sighting.zenith = TSLINKGetAngleData(3) * 16;
        PostMessage(WM_TSPAGE, 0, 0);
    }
    return 0;
}

LRESULT OfsMsrDialog::OnPageRequest(WPARAM, LPARAM) {
    Step();
    return 0;
}

void OfsMsrDialog::Step() {
    if (GetOfsObsKind() == kOfsCentre) {
        if (m_step == 0) {
            m_centre = m_sighting;
            m_centreHl = m_sightingHl;
        } else {
            m_tangent[m_step - 1][0] = m_sighting.azimuth;
            m_tangent[m_step - 1][1] = m_sighting.zenith;
        }
        // In the two-point centre, step 0 files the face sighting, step 1 fills m_tangent[0], and
        // step 2 fills m_tangent[1] and finishes. Finishing does not advance m_step, so after a
        // refused calculation a new sighting replaces the last one.
        if (m_step == 2 || (m_step == 0 && GetOfsTwoPoint() == 0)) {
            FinishCentre();
            return;
        }
    } else {
        m_p[m_step] = LocalPoint(m_sighting);
        // The flag doubles as the index of the last point: 0 finishes after m_p[0], 1 after
        // m_p[1].
        if (GetOfsTwoPoint() == m_step) {
            FinishCorner();
            return;
        }
    }
    ++m_step;
    UpdateButtons();
    Repaint();
}

void OfsMsrDialog::FinishCorner() {
    if (GetOfsTwoPoint() == 0)
        m_p[1] = OfsRightOf(m_p[0], InstrumentReductions());
    if (OfsSetBasePlane(m_p[0], m_p[1]) != 0) {
        CalcErrorBox();
        return;
    }
    OpenNextPage(IDD_OFS_OBS);
}

void OfsMsrDialog::FinishCentre() {
    int result = 0;
    // OfsStoreCircle() takes the angles in 1/16" as kept, while the one-point call wants
    // arc-seconds, hence the division: 57600 / 16 gives back 3600 exactly.
    if (GetOfsTwoPoint() != 0)
        result = OfsStoreCircle(m_centre, m_tangent[0][0], m_tangent[0][1], m_tangent[1][0], m_tangent[1][1]);
    else
        OfsStoreCentre1PtFrom(m_centre.azimuth / 16, m_centreHl, m_centre.horiz_dist);
    if (result != 0) {
        CalcErrorBox();
        return;
    }
    OpenNextPage(IDD_OFS_OBS);
}

void OfsMsrDialog::PaintContent(HDC dc) {
    WhiteDisplay(dc);
    const int kind = GetOfsObsKind() == kOfsCentre ? 1 : 0;
    const int two = GetOfsTwoPoint() != 0 ? 1 : 0;
    for (const Guidance& g : kGuidance) {
        if (g.kind != kind || g.two != two || g.step != m_step)
            continue;
        const int middle = (m_display.top + m_display.bottom) / 2;
        // The picture is centred on the display's height: with the middle at 100 it runs from 67
        // to 133.
        const RECT picture{m_display.left, middle - kStepHeight / 2, m_display.left + kStepWidth,
                           middle + kStepHeight / 2};
        std::vector<RECT> rows = Rows(5);
        if (m_pictures) {
            DrawFnPicture(dc, g.picture, picture);
            for (RECT& row : rows)
                row.left = picture.right;
        }
        for (int i = 0; i < 3; ++i)
            DrawLine(dc, g.lines[i], rows[i], DT_LEFT | DT_TOP, TitleFont());
    }
}

} // namespace olza::tstab
