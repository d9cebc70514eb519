/*
 * Joins each receive screen to its run. The constructor makes the run over the inherited m_port,
 * but the port is opened only in OnInitDialog, with the stored line settings, and Begin gets the
 * result of that open together with the tick length.
 */
#include "utilities/filexfer/line_screens.h"

#include "utilities/filexfer/filexfer_resource.h"

namespace olza::filexfer {
namespace {

constexpr UINT kLineTickMs = 20;

} // namespace

ApaReceiveDialog::ApaReceiveDialog(int mode)
    : ReceiveScreen(IDD_APA_RECEIVE, IDC_LINE_STATE),
      m_run(std::make_unique<ApaReceiveRun>(mode == 1, m_port)) {}

BOOL ApaReceiveDialog::OnInitDialog() {
    RunScreen::OnInitDialog();
    Begin(m_port.Open(StoredLine()), kLineTickMs);
    return TRUE;
}

std::u16string ApaReceiveDialog::UnreadableText() const {
    // Point numbers count from 1 here, so 0 means no unreadable point and gives an empty text.
    return m_run->unreadablePoint() > 0 ? UnreadablePointText(m_run->unreadablePoint()) : std::u16string();
}

SimaReceiveDialog::SimaReceiveDialog(int mode)
    : ReceiveScreen(IDD_SIMA_RECEIVE, IDC_LINE_STATE),
      m_run(std::make_unique<SimaReceiveRun>(mode == 1, m_port)) {}

BOOL SimaReceiveDialog::OnInitDialog() {
    RunScreen::OnInitDialog();
    Begin(m_port.Open(StoredLine(), true), kLineTickMs);
    return TRUE;
}

std::u16string SimaReceiveDialog::UnreadableText() const {
    return m_run->unreadableLine() > 0 ? UnreadableLineText(m_run->unreadableLine()) : std::u16string();
}

} // namespace olza::filexfer
