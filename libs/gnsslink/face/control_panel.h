#pragma once
// Opens one of the device's control-panel applets for the user on a short-lived thread of its
// own, so that the GNSS window keeps ticking while the applet runs.

namespace olza::gnss {

enum ControlPanelKind : int { kPowerPanel = 1, kVolumePanel = 2, kKeyboardPanel = 3 };

// Another kind does nothing; nothing waits for the thread.
void OpenControlPanel(int kind);

} // namespace olza::gnss
