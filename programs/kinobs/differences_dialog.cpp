/*
 * Lets the surveyor compare a new observation with earlier ones of the same point. Opening walks
 * the work record once, copying each accepted record to m_earlier and its label to the combo. Each
 * choice then recomputes the differences from those copies and overwrites the list.
 */
#include "programs/kinobs/differences_dialog.h"

#include "programs/kinobs/diff_rows.h"
#include "programs/kinobs/kinobs_resource.h"
#include "programs/kinobs/settings.h"
#include "programs/kinobs/work_record.h"

#include "libs/prefstore/prefstore.h"

#include "platform/mfc/message_map_macros.h"

namespace olza::kinobs {

BEGIN_MESSAGE_MAP(DifferencesDialog, TDialog)
ON_CBN_SELCHANGE(IDC_DIFF_WITH, OnChoice)
END_MESSAGE_MAP()

DifferencesDialog::DifferencesDialog(const records::RtkObsRec& examined, CWnd* parent)
    : TDialog(IDD_DIFFERENCES, parent), m_examined(examined) {}

BOOL DifferencesDialog::OnInitDialog() {
    TDialog::OnInitDialog();
    m_list.SubclassDlgItem(IDC_DIFF_LIST, this);
    m_with.SubclassDlgItem(IDC_DIFF_WITH, this);
    SetUpDiffList(m_list);
    AddDifferenceRows(m_list);
    const bool quasi = Work().job.indirect != 0;
    // Kept across the whole loop, so that each kind's running number continues from record to
    // record; records skipped before the label is made do not count.
    std::array<int, 8> counts{};
    const RoverWork& w = Work();
    for (int i = 0; i < w.ObservationCount() && m_earlier.size() < kMaxComparisons; ++i) {
        records::RtkObsRec r;
        if (w.GetObservation(i, &r) != 0 || r.point != m_examined.point)
            continue;
        if (r.checkStage != 0 && r.secondOfPair == 0)
            continue; // the first of an initialisation-check pair
        const std::u16string label = ComparisonLabel(r, quasi, counts);
        if (label.empty())
            continue;
        // Label and record are added together because Show uses the combo index as the index into
        // m_earlier.
        m_with.AddString(label.c_str());
        m_earlier.push_back(r);
    }
    if (!m_earlier.empty()) {
        m_with.SetCurSel(0);
        // Selecting by code sends no change notification, so the first comparison is shown
        // directly.
        Show();
    }
    return TRUE;
}

void DifferencesDialog::OnChoice() {
    Show();
}

void DifferencesDialog::Show() {
    const int i = m_with.GetCurSel();
    if (i < 0 || static_cast<size_t>(i) >= m_earlier.size())
        return;
    // The base is read afresh for each comparison; if that fails, only north, east and up are left
    // out.
    records::BaseStationRec base;
    const bool haveBase = Work().ReadBase(Work().job.chosenBase, &base) == 0;
    const Differences d = Compare(Settings().Geo(), m_examined, m_earlier[static_cast<size_t>(i)],
                                  haveBase ? &base : nullptr, GetIntJkn(u"ZhyHoho"));
    ShowDifferences(m_list, d, Settings().check.diffXY, Settings().check.diffZ);
}

} // namespace olza::kinobs
