/*
 * Edits the observation conditions of four point types in one tabbed dialog. A single set of
 * controls serves all tabs: m_types holds the working copies, m_shown tells which copy is on
 * screen, TakeShown moves the controls into that copy and ShowType fills them from another.
 * OnInitDialog loads the copies from the preferences and the work record, and they are written
 * back in OnOK. The two auto values belong to no tab and live in their edits until then.
 */
#include "programs/planeobs/conditions_dialog.h"

#include "programs/planeobs/planeobs_resource.h"
#include "programs/planeobs/prism_const_dialog.h"

#include "libs/prefstore/prefstore.h"
#include "platform/core/constants.h"
#include "platform/mfc/dc.h"
#include "platform/mfc/message_map_macros.h"
#include "platform/user/commctrl/updown.h"

#include <algorithm>

namespace olza::planeobs {

namespace {

const char16_t* const kTabs[4] = {u"多角点", u"境界点", u"突出点", u"現況点"};
const char16_t* const kToleranceKeys[4] = {u"KansokuSa", u"BaikakuSa", u"KyoriSa", u"JyosuSa"};
// The ranges of the six spinned edits: the four tolerances, AutoH, AutoV.
constexpr int kMax[6] = {120, 120, 999, 120, 480, 480};

// Appends the type as one digit, so Key(u"SttNo", 2) gives "SttNo2"; this holds for types 0 to 9
// only.
std::u16string Key(const char16_t* stem, int type) {
    return std::u16string(stem) + static_cast<char16_t>(u'0' + type);
}

} // namespace

// The values come in the order of kToleranceKeys, which is also the order of the first four edits.
// Grades 2 and 3 share a row, and a grade outside 1 to 3 gets the widest one.
std::array<int, 4> ClassTolerances(int grade) {
    switch (grade) {
    case 1:
        return {8, 15, 20, 10};
    case 2:
    case 3:
        return {20, 30, 20, 30};
    default:
        return {40, 60, 20, 60};
    }
}

BEGIN_MESSAGE_MAP(ObsConditionsDialog, TDialog)
ON_NOTIFY(TCN_SELCHANGE, IDC_COND_TAB, OnTabChange)
ON_CBN_SELCHANGE(IDC_COND_SETS, OnSetsChanged)
ON_CBN_SELCHANGE(IDC_COND_VERTICAL, OnVerticalChanged)
ON_NOTIFY_RANGE(UDN_DELTAPOS, IDC_COND_SPIN0, IDC_COND_SPIN0 + 5, OnSpin)
ON_COMMAND_RANGE(IDC_COND_CLASS1, IDC_COND_CLASS1 + 3, OnClass)
ON_BN_CLICKED(IDC_COND_PRISM, OnPrism)
END_MESSAGE_MAP()

ObsConditionsDialog::ObsConditionsDialog(WorkRecord& work) : TDialog(IDD_CONDITIONS), m_work(work) {}

// Sets, vertical and distance are locked once the work has a station, and the fourth type never
// lets them be edited.
bool ObsConditionsDialog::CountsEditable() const {
    return m_shown < 3 && m_work.stationCount == 0;
}

BOOL ObsConditionsDialog::OnInitDialog() {
    TDialog::OnInitDialog();
    ShowWindow(SW_SHOWMAXIMIZED);
    m_tab.SubclassDlgItem(IDC_COND_TAB, this);
    for (int t = 0; t < 4; ++t) {
        m_tab.InsertItem(t, kTabs[t]);
        TypeConditions& c = m_types[static_cast<size_t>(t)];
        const TypeCounts& counts = m_work.ctx.conditions.types[t];
        c.sets = counts.sets;
        c.vertical = counts.vertical;
        c.distance = counts.distance;
        c.number = GetIntJkn(Key(u"SttNo", t).c_str());
        WCHAR name[260] = {};
        GetStrJkn(Key(u"SttNm", t).c_str(), name);
        c.name = name;
        // The fourth type has no tolerance preferences, so its copy holds zeros.
        for (int k = 0; k < 4; ++k)
            c.tolerances[static_cast<size_t>(k)] = t < 3 ? GetIntJkn(Key(kToleranceKeys[k], t).c_str()) : 0;
    }
    LinkEdit(m_number, IDC_COND_NO, m_types[0].number, 1, 99999, 5);
    LinkEdit(m_name, IDC_COND_NAME, m_types[0].name.c_str(), 16);
    m_sets.SubclassDlgItem(IDC_COND_SETS, this);
    m_vertical.SubclassDlgItem(IDC_COND_VERTICAL, this);
    m_distance.SubclassDlgItem(IDC_COND_DISTANCE, this);
    for (const char16_t* s : {u"半対回", u"１対回", u"２対回", u"３対回"})
        m_sets.AddString(s);
    for (const char16_t* s : {u"半対回", u"１対回"})
        m_vertical.AddString(s);
    const int autoValues[2] = {GetIntJkn(u"AutoH"), GetIntJkn(u"AutoV")};
    for (int i = 0; i < 6; ++i) {
        // Edits 0 to 3 start with the first type's tolerances; 4 and 5 take AutoH and AutoV, hence
        // the offset of 4.
        const int value = i < 4 ? m_types[0].tolerances[static_cast<size_t>(i)] : autoValues[i - 4];
        LinkEdit(m_tolerance[static_cast<size_t>(i)], IDC_COND_TOLERANCE0 + i, value, 0, kMax[i], 3);
        CSpinButtonCtrl& spin = m_spin[static_cast<size_t>(i)];
        spin.SubclassDlgItem(IDC_COND_SPIN0 + i, this);
        spin.SetBase(10);
        spin.SetRange32(0, kMax[i]);
        spin.SetPos32(value);
    }
    // Called without TakeShown, since the combos have no selection yet and would overwrite the
    // loaded copy with zeros.
    ShowType(0);
    return TRUE;
}

// Resetting the list drops its selection, so the caller must select an entry afterwards.
void ObsConditionsDialog::FillDistanceCombo(bool offerTwo) {
    m_distance.ResetContent();
    for (const char16_t* s : {u"半セット", u"１セット"})
        m_distance.AddString(s);
    if (offerTwo)
        m_distance.AddString(u"２セット");
}

// Copies the controls into the copy m_shown names, so it must run before m_shown changes. An empty
// number or tolerance edit keeps the previous value, while an empty name is taken as it is.
void ObsConditionsDialog::TakeShown() {
    TypeConditions& c = m_types[static_cast<size_t>(m_shown)];
    if (!m_number.IsNull())
        c.number = m_number.GetVal();
    c.name = m_name.GetVal().GetString();
    if (m_shown < 3)
        for (size_t k = 0; k < 4; ++k)
            if (!m_tolerance[k].IsNull())
                c.tolerances[k] = m_tolerance[k].GetVal();
    // A combo without a selection reports -1, which becomes 0 here so that the later cast to
    // uint8_t cannot turn it into 255.
    c.sets = std::max(0, m_sets.GetCurSel());
    c.vertical = std::max(0, m_vertical.GetCurSel());
    c.distance = std::max(0, m_distance.GetCurSel());
}

void ObsConditionsDialog::ShowType(int type) {
    m_tab.HighlightItem(m_shown, FALSE);
    m_shown = type;
    m_tab.SetCurSel(type);
    m_tab.HighlightItem(type, TRUE);
    const TypeConditions& c = m_types[static_cast<size_t>(type)];
    SetDlgItemText(IDC_COND_NO_LABEL, (std::u16string(kTabs[type]) + u"No").c_str());
    m_number.SetVal(c.number);
    m_name.SetVal(c.name.c_str());
    m_sets.SetCurSel(c.sets);
    m_vertical.SetCurSel(c.vertical);
    // The list must be rebuilt before the selection is set, because the third entry exists only
    // when more than the half set is chosen.
    FillDistanceCombo(c.sets != 0);
    m_distance.SetCurSel(c.distance);
    const bool tolerances = type < 3;
    for (size_t k = 0; k < 4; ++k) {
        m_tolerance[k].SetVal(c.tolerances[k]);
        m_spin[k].SetPos32(c.tolerances[k]);
        m_tolerance[k].EnableWindow(tolerances);
        m_spin[k].EnableWindow(tolerances);
    }
    for (int id = IDC_COND_CLASS1; id < IDC_COND_CLASS1 + 4; ++id)
        GetDlgItem(id)->EnableWindow(tolerances);
    m_sets.EnableWindow(CountsEditable());
    m_distance.EnableWindow(CountsEditable());
    m_vertical.EnableWindow(CountsEditable() && c.sets != 0);
}

void ObsConditionsDialog::OnTabChange(NMHDR*, LRESULT* result) {
    *result = 0;
    // m_shown still names the tab being left, so its edits are saved before ShowType replaces
    // them.
    TakeShown();
    ShowType(std::clamp(m_tab.GetCurSel(), 0, 3));
}

void ObsConditionsDialog::OnSetsChanged() {
    const int distance = m_distance.GetCurSel();
    if (m_sets.GetCurSel() != 0) {
        m_vertical.EnableWindow(CountsEditable());
        // The count check keeps the third entry from being added twice when the handler runs
        // again.
        if (m_vertical.GetCurSel() > 0 && m_distance.GetCount() < 3) {
            m_distance.AddString(u"２セット");
            m_distance.SetCurSel(distance);
        }
        return;
    }
    // The half set allows only the first vertical choice, so the combo is put back to it and
    // locked.
    m_vertical.SetCurSel(0);
    m_vertical.EnableWindow(FALSE);
    FillDistanceCombo(false);
    // Index 2 no longer exists in the shortened list and falls back to 0; 0 and 1 stay as chosen.
    m_distance.SetCurSel(distance == 2 ? 0 : distance);
}

// Offers the third distance entry only while the vertical choice is above the first, carrying the
// current selection over where it still exists.
void ObsConditionsDialog::OnVerticalChanged() {
    const int distance = m_distance.GetCurSel();
    if (m_vertical.GetCurSel() > 0) {
        if (m_distance.GetCount() < 3) {
            m_distance.AddString(u"２セット");
            m_distance.SetCurSel(distance);
        }
        return;
    }
    FillDistanceCombo(false);
    m_distance.SetCurSel(distance == 2 ? 0 : distance);
}

void ObsConditionsDialog::OnSpin(UINT id, NMHDR* header, LRESULT* result) {
    // The spin moves the edit's own value, so that a typed value is where it starts from.
    const auto* spin = reinterpret_cast<NMUPDOWN*>(header);
    const size_t i = static_cast<size_t>(id - IDC_COND_SPIN0);
    *result = 1; // the control's own position is set here
    TEditInt& edit = m_tolerance[i];
    if (edit.IsNull())
        return;
    // With a limit of 120, a value of 119 and a step of 5 gives 124, which is held at 120.
    const int value = std::clamp(edit.GetVal() + spin->iDelta, 0, kMax[i]);
    edit.SetVal(value);
    m_spin[i].SetPos32(value);
}

// Fills the edits only; the copy gets the values at the next TakeShown. The second button, for
// example, gives grade 2 and so 20, 30, 20, 30.
void ObsConditionsDialog::OnClass(UINT id) {
    const std::array<int, 4> values = ClassTolerances(static_cast<int>(id) - IDC_COND_CLASS1 + 1);
    for (size_t k = 0; k < 4; ++k) {
        m_tolerance[k].SetVal(values[k]);
        m_spin[k].SetPos32(values[k]);
    }
}

void ObsConditionsDialog::OnPrism() {
    PrismConstDialog dialog;
    dialog.DoModal();
}

void ObsConditionsDialog::OnOK() {
    // The tab on screen has changes that are not yet in its copy.
    TakeShown();
    const bool counts = m_work.stationCount == 0;
    for (int t = 0; t < 4; ++t) {
        const TypeConditions& c = m_types[static_cast<size_t>(t)];
        SetIntJkn(Key(u"SttNo", t).c_str(), c.number);
        SetStrJkn(Key(u"SttNm", t).c_str(), c.name.c_str());
        // Only number and name are stored for the fourth type.
        if (t == 3)
            continue;
        for (int k = 0; k < 4; ++k)
            SetIntJkn(Key(kToleranceKeys[k], t).c_str(), c.tolerances[static_cast<size_t>(k)]);
        // Once a station exists the counts stay as they are, while the tolerances above are still
        // saved.
        if (!counts)
            continue;
        // The counts go both to the open work's context and to the preferences, so the two agree
        // after OK.
        TypeCounts& held = m_work.ctx.conditions.types[t];
        held.sets = static_cast<uint8_t>(c.sets);
        held.vertical = static_cast<uint8_t>(c.vertical);
        held.distance = static_cast<uint8_t>(c.distance);
        SetIntJkn(Key(u"Htuikai", t).c_str(), c.sets);
        SetIntJkn(Key(u"Vtuikai", t).c_str(), c.vertical);
        SetIntJkn(Key(u"Dsetsuu", t).c_str(), c.distance);
    }
    // An empty edit leaves the stored preference untouched.
    if (!m_tolerance[4].IsNull())
        SetIntJkn(u"AutoH", m_tolerance[4].GetVal());
    if (!m_tolerance[5].IsNull())
        SetIntJkn(u"AutoV", m_tolerance[5].GetVal());
    EndDialog(IDOK);
}

} // namespace olza::planeobs
