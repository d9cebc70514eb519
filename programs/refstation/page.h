#pragma once
// BasePage: a page of the base-station frame, a modeless child dialog made from its own
// resource. Enter and Escape do nothing; a page reports its buttons to the frame with Report and
// receives the GNSS link's notifications through OnGnss.

#include "programs/gnss-common/step_list.h"

#include "common/records/rtk_records.h"
#include "libs/formkit/tdialog.h"

#include <initializer_list>
#include <string>

namespace olza::refstation {

// The base station the set-up wizard builds page by page: the record and the name the user gave
// the point, which registration uses even when the point has left the coordinate list since.
struct BaseDraft {
    records::BaseStationRec rec{};
    std::u16string name;
};

// The three coordinate labels from `first` on in the screen's Gothic face, where the full-width
// Ｘ and Ｙ the descriptions write are one em wide (the dialog face draws them as narrow as X).
void GothicCoordinateLabels(TDialog& screen, int first);

class BasePage : public TDialog {
public:
    BasePage(UINT resource, int id) : TDialog(resource), m_resource(resource), m_id(id) {}
    int Id() const { return m_id; }
    UINT Resource() const { return m_resource; }
    void OnOK() override {}
    void OnCancel() override {}

protected:
    // Sends the button to the frame; the page may have been replaced when it returns.
    void Report(int button);
    virtual LRESULT OnGnss(WPARAM code, LPARAM datum) {
        (void)code;
        (void)datum;
        return 0;
    }
    // The program title in the caption field.
    void SetTitleText();
    // The step list (1044): its heading, one row per step, the current one selected.
    void ShowSteps(const char16_t* heading, std::initializer_list<const char16_t*> rows, int current);
    // The set-up wizard's steps, the current one by page.
    void ShowSetupSteps();
    void OnEndButton();
    LRESULT OnGnssMessage(WPARAM code, LPARAM datum);
    DECLARE_MESSAGE_MAP()

private:
    UINT m_resource;
    int m_id;
    gnsscommon::StepList m_steps;
};

} // namespace olza::refstation
