/*
 * Collects the part name, instrument height, station and backsight, and stores them before the
 * measurement goes on. OnInitDialog links the fields and fills them from FaceWork; OnButton
 * handles the buttons and lets Next pass only when ValidateSetup has checked and saved everything.
 * Points without coordinates are allowed once the operator accepts assumed ones.
 */
#include "programs/sweepobs/setup_screen.h"

#include "programs/sweepobs/face_work.h"
#include "programs/sweepobs/program.h"
#include "programs/sweepobs/sweepobs_resource.h"

#include "libs/formkit/write_error_box.h"
#include "libs/pointstore/pointstore.h"
#include "libs/tslink/tslink.h"
#include "platform/core/constants.h"
#include "platform/mfc/message_map_macros.h"

namespace olza::sweepobs {

BEGIN_MESSAGE_MAP(SetupScreen, ModelessScreen)
ON_CONTROL_RANGE(EN_KILLFOCUS, IDC_FACE_STATION_NO, IDC_FACE_BACKSIGHT_NAME, OnPairLeft)
ON_COMMAND_RANGE(IDC_FACE_STATION_INPUT, IDC_FACE_NEXT, OnButton)
END_MESSAGE_MAP()

SetupScreen::SetupScreen() : ModelessScreen(IDD_FACE_SETUP) {}

BOOL SetupScreen::OnInitDialog() {
    ModelessScreen::OnInitDialog();
    const FaceWork& w = FaceWork::Get();
    SetText(IDC_FACE_TITLE, w.part().title);
    LinkEdit(m_part, IDC_FACE_PART_NAME, w.part().name.c_str(), 12);
    LinkEdit(m_ih, IDC_FACE_IH, w.setup().instrumentHeight, 0.0, 9.999, 3, 1);
    LinkEdits(m_station, IDC_FACE_STATION_NO, m_stationName, IDC_FACE_STATION_NAME);
    LinkEdits(m_backsight, IDC_FACE_BACKSIGHT_NO, m_backsightName, IDC_FACE_BACKSIGHT_NAME);
    m_station.SetPno(w.setup().stationNo);
    m_backsight.SetPno(w.setup().backsightNo);
    ShowWindow(SW_SHOWNORMAL);
    return TRUE;
}

// A field counts as empty when nothing is entered or when it holds the number reserved for no
// point.
bool SetupScreen::Empty(TEditPno& no) {
    return no.IsNull() || no.GetPno() == records::kFaceNoPoint;
}

// Relies on the id order: both station fields come before both backsight fields, so one comparison
// finds the pair that was left.
void SetupScreen::OnPairLeft(UINT id) {
    if (id <= IDC_FACE_STATION_NAME)
        m_station.PutPnonm();
    else
        m_backsight.PutPnonm();
}

// withZ is 1 for the station and 0 for the backsight, matching ValidateSetup, which asks for a Z
// only at the station.
void SetupScreen::PointInput(TEditPno& no, TEditPnm& name, const char16_t* missing, int withZ) {
    if (Empty(no)) {
        Box(missing, u"確認", MB_OK);
        no.SetFocusPnonm();
        return;
    }
    JZaInput(no.GetPno(), name.GetPnm().GetString(), withZ);
}

void SetupScreen::OnButton(UINT id) {
    switch (id) {
    case IDC_FACE_STATION_INPUT:
        PointInput(m_station, m_stationName, u"器械点を入力してください。", 1);
        return;
    case IDC_FACE_BACKSIGHT_INPUT:
        PointInput(m_backsight, m_backsightName, u"後視点を入力してください。", 0);
        return;
    case IDC_FACE_END:
        FaceProgram::Get().RequestEnd();
        return;
    case IDC_FACE_ZERO_SET:
        if (Box(u"水平角を０度に設定します。\nよろしいですか？", u"確認", MB_OKCANCEL) == IDOK)
            TSLINKInputHAngle(0);
        return;
    case IDC_FACE_NEXT:
        if (!ValidateSetup())
            return;
        // Stamped only after validation, so a refused Next leaves the start time alone.
        FaceWork::Get().StampStartTime();
        FaceProgram::Get().ShowFaceScreen(FaceWork::Get().pointCount() > 0 ? IDD_FACE_GRID : IDD_FACE_METHOD);
        return;
    default:
        return;
    }
}

// The checks and the question come before the writes, so an input error or a cancelled question
// changes no record.
bool SetupScreen::ValidateSetup() {
    FaceWork& w = FaceWork::Get();
    const std::u16string name = m_part.GetVal().GetString();
    if (m_ih.IsNull()) {
        Box(u"器械高を入力してください。", u"入力エラー", MB_OK);
        m_ih.SetFocus();
        return false;
    }
    if (Empty(m_station)) {
        Box(u"器械点を指示してください。", u"入力エラー", MB_OK);
        m_station.SetFocusPnonm();
        return false;
    }
    if (Empty(m_backsight)) {
        Box(u"後視点を指示してください。", u"入力エラー", MB_OK);
        m_backsight.SetFocusPnonm();
        return false;
    }
    // Stays 0 when only the station's Z is missing, and becomes 1 when the station or the
    // backsight lacks X and Y. A station with X and Y but no Z therefore gets the first text and
    // 0; a backsight without X and Y gets the second text and 1.
    int assumed = 0;
    const bool stationXY = m_station.HasXY() != 0, stationZ = m_station.HasZ() != 0;
    const bool backsightXY = m_backsight.HasXY() != 0;
    if (!stationXY || !stationZ || !backsightXY) {
        const char16_t* text =
            u"器械点のZ座標が未登録です。\n器械点の座標をZ=0.000として\n作業を進めますか？";
        if (!stationXY || !backsightXY) {
            text = u"器械点もしくは後視点の\n座標が未登録です。\n器械点座標を\n  X=0.000,Y=0.000,Z=0.000\n"
                   u"後視点座標を\n  X=10.000,Y=0.000\nとして作業を進めますか？";
            assumed = 1;
        }
        if (Box(text, u"確認", MB_OKCANCEL | MB_ICONEXCLAMATION) != IDOK)
            return false;
    }
    FacePartInfo part = w.part();
    part.name = name;
    part.value = 1;
    // SavePart reports success as 0, unlike StoreSetup below, which returns true. If StoreSetup
    // then refuses, the part saved here stays saved.
    if (w.SavePart(part) != 0) {
        formkit::WriteErrorBox(GetSafeHwnd());
        return false;
    }
    FaceSetupRecord setup = w.setup();
    setup.instrumentHeight = m_ih.GetVal();
    setup.stationNo = m_station.GetPno();
    setup.backsightNo = m_backsight.GetPno();
    setup.assumed = assumed;
    return w.StoreSetup(setup);
}

} // namespace olza::sweepobs
