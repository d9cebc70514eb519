#pragma once
// The first screen (129): output device, interval, output file and the form, with the way to the
// form editor and on to the station or run screen.

#include "programs/handover/screen_base.h"

namespace olza::handover {

class FirstScreen : public ProgramScreen {
public:
    FirstScreen();
    BOOL OnInitDialog() override;

protected:
    void OnEnd();
    void OnDeviceChange();
    void OnChooseFile();
    void OnEditForm();
    void OnNext();
    DECLARE_MESSAGE_MAP()

private:
    int Selected(int id) const;
    void FollowDevice();
    // The file checks; false keeps the user on the screen.
    bool AcceptFileName();
};

} // namespace olza::handover
