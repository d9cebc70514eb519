#pragma once
// The form editor (130, modal): the output form as a list of items, built from the item
// selector, reordered, imported from and exported to "*.frm" files; OK stores it.

#include "programs/handover/settings.h"

#include "libs/formkit/tdialog.h"

#include <vector>

namespace olza::handover {

class FormEditor : public TDialog {
public:
    // OK stores the form and the SOH choice into `settings` and the tool's settings.
    explicit FormEditor(OutputSettings& settings);
    BOOL OnInitDialog() override;
    void OnOK() override;

protected:
    void OnAdd();
    void OnAddAll();
    void OnUp();
    void OnDown();
    void OnDelete();
    void OnImport();
    void OnExport();
    DECLARE_MESSAGE_MAP()

private:
    std::vector<int> Rows() const;
    int SelectedRow() const;
    void SelectRow(int row);
    void ShowLimit();
    // Appends a row; refused with the limit message when the list is full.
    bool Append(int code);
    // Empties the list and fills it from a form text, stopping at the limit.
    void FillFromText(const std::u16string& text);
    void Move(int by);

    OutputSettings& m_settings;
};

} // namespace olza::handover
