/*
 * Gives the external-device link its access to the tab through the LinkTab interface. The object
 * holds a reference to one SvyDialog and no other data, so whatever an override returns or changes
 * has to be found through that dialog or outside this object. State, reports and actions share
 * this one interface, which keeps callers independent of the dialog class.
 */
#pragma once
// TabLink: the total-station tab seen by the external-device link.

#include "shell/tstab/extlink/link_tab.h"

class SvyDialog;

namespace olza::tstab::extlink {

class TabLink final : public LinkTab {
public:
    // The dialog is borrowed, not owned, and must outlive this object.
    explicit TabLink(SvyDialog& tab) : m_tab(tab) {}

    int protocol() const override;
    // Accessors that return a non-const reference let the caller write the value in place, while
    // the count behind ave_count() is changed through SetAve().
    std::string& receive_buffer() override;
    std::string& reply_text() override;
    char& address() override;
    hm::ScbrChannel* channel() override;
    int& measuring() override;
    int& joystick() override;
    int& restart() override;
    int& record_width() override;
    int& record_request() override;
    int& second_request() override;
    int& angle_streaming() override;
    int& distance_output() override;
    int& output_shots() override;
    int& output_counter() override;
    int* output_flags() override;
    double* output_buffer(int which) override;
    int ave_count() const override;
    void SetAve(int count) override;
    int dist_kind() const override;
    double target_height() const override;
    StationRecord station() const override;
    void ReplaceStation(const StationRecord& station, bool withTargetHeight, double targetHeight) override;
    void ReplaceTargetHeight(double metres) override;
    NCogoPoint point() const override;
    int mode() const override;
    void SelectMode(int id) override;
    void StartMeasure(int count) override;
    int StoreExtObservation(std::string_view text) override;
    int StoreExtTarget(bool wide, std::string_view text) override;
    void SetExtItems(std::string_view text) override;
    void SetExtDeviceName(std::string_view name) override;
    void ResetOutput(int shots) override;
    void PostToTab(int type, long datum) override;
    void SendToSubPage(int type, long datum) override;
    bool CloseSubPage() override;
    void ShowChecksumError() override;
    int OpenItemDialog() override;

private:
    // A reference member cannot be reseated, so one TabLink cannot be assigned to another.
    SvyDialog& m_tab;
};

} // namespace olza::tstab::extlink
