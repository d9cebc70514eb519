#pragma once
// What the program's modeless screens share: the title, placement above the instrument strip,
// Enter and Esc closing nothing.

#include "libs/formkit/point_fields.h"
#include "libs/formkit/tdialog.h"

#include <string>
#include <vector>

namespace olza::setobs {

// Clears a screen's flag (events enabled, commands idle) while a handler or a box runs.
class FlagCleared {
public:
    explicit FlagCleared(bool& flag) : m_flag(flag), m_was(flag) { m_flag = false; }
    ~FlagCleared() { m_flag = m_was; }
    FlagCleared(const FlagCleared&) = delete;
    FlagCleared& operator=(const FlagCleared&) = delete;

private:
    bool& m_flag;
    bool m_was;
};

// Whether an instrument is connected.
bool Connected();

class ProgramScreen : public TDialog {
public:
    explicit ProgramScreen(UINT id) : TDialog(id) {}
    BOOL OnInitDialog() override;
    // A modeless screen ends only by a switch to another screen.
    void OnOK() override {}
    void OnCancel() override {}

protected:
    void Enable(int id, bool on);
    void Show(int id, bool on);
    void SetCaption(int id, const char16_t* text);
    // The screen's message box; an observation screen drops instrument events meanwhile.
    virtual int Box(const char16_t* text, const char16_t* caption, unsigned flags);
    // False after "入力エラー" with the focus on the empty field.
    bool Required(TEdit& edit, const char16_t* message);
    // The scroll bar's line up (+1) and down (-1) on a point number and its name.
    static void StepPointFields(UINT code, TEditPno& no, TEditPnm& name);
};

} // namespace olza::setobs
