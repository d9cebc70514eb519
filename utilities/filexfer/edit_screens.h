#pragma once
// "座標削除", "座標移動" and "座標複写": a range (or a list of ranges) chosen on the screen, the run
// stepped by a 1 ms timer with the screen disabled, its progress in a modeless window whose
// "中止" the run notices at its next tick.

#include "utilities/filexfer/edit_runs.h"
#include "utilities/filexfer/screen_parts.h"

#include "libs/formkit/tdialog.h"
#include "libs/formkit/tedit_number.h"

#include <memory>

namespace olza::filexfer {

class ZhyProgressDialog : public TDialog {
public:
    // Created hidden from template 148 (two lines) or 149 (three).
    explicit ZhyProgressDialog(UINT id) : TDialog(id) {}
    void SetTitle(const char16_t* title);
    // Clears the cancel flag; the bar from 0 to max(count, 1), at 0.
    void SetRange(int count);
    void Step();
    void Show(const EditLines& lines);
    bool cancelled() const { return m_cancel; }
    void OnOK() override {}
    // Only notes the wish; the run ends at its next tick.
    void OnCancel() override { m_cancel = true; }

private:
    bool m_cancel = false;
};

// What the three screens share: the progress window, the timer and its busy flag, and the end.
class EditScreen : public TDialog {
public:
    EditScreen(UINT id, UINT progressId, const char16_t* progressTitle);
    BOOL OnInitDialog() override;
    void OnOK() override {}

protected:
    // One tick of the run; the end is reported through End.
    virtual void Tick() = 0;
    // Ends the run's writes (its bulk run): false when they could not be flushed to the disk.
    virtual bool FinishRun() = 0;
    virtual void Finished() = 0;
    void Begin(int count);
    // Timer off, the run's writes ended and on the disk, the screen enabled and the window
    // hidden, then the box (the one saying the files could not be written, when they could not).
    // `run`: the run's name in that box ("座標複写").
    void End(const char16_t* run, const std::u16string& text, const char16_t* caption, UINT flags);
    // End with the box of a run whose write the store's files refused.
    void EndNotWritten(const char16_t* run);
    void OnTimer(UINT_PTR id);
    void OnDestroy();
    DECLARE_MESSAGE_MAP()

protected:
    ZhyProgressDialog m_progress;
    UINT_PTR m_timer = 0;

private:
    UINT m_progressId;
    const char16_t* m_progressTitle;
    bool m_busy = false;
};

class ZhyDeleteDialog : public EditScreen {
public:
    ZhyDeleteDialog();
    BOOL OnInitDialog() override;

protected:
    void OnAdd();
    void OnRemove();
    void OnStart();
    void Tick() override;
    bool FinishRun() override { return !m_run || m_run->Finish(); }
    void Finished() override {}
    DECLARE_MESSAGE_MAP()

private:
    RangeList m_ranges;
    std::unique_ptr<DeleteRun> m_run;
};

// Copy and move share one layout and its checks.
class ShiftScreen : public EditScreen {
public:
    struct Texts {
        const char16_t* verb;       // "複写" or "移動"
        const char16_t* progress;   // title of the progress window
        const char16_t* explain[2]; // per mode
    };
    struct Ids {
        int first, last, destination, mode, explain, start;
    };
    ShiftScreen(UINT id, Ids ids, Texts texts);
    BOOL OnInitDialog() override;

protected:
    virtual int StoredMode() = 0;
    virtual void StoreMode(int mode) = 0;
    // Starts the run over first..last onto the destination.
    virtual void Launch(int first, int last, int destination, int mode) = 0;
    void OnMode();
    void OnStart();
    void Focus();
    Ids m_ids;
    Texts m_texts;

private:
    TEditInt m_first;
    TEditInt m_last;
    TEditInt m_destination;
};

class ZhyCopyDialog : public ShiftScreen {
public:
    ZhyCopyDialog();

protected:
    int StoredMode() override;
    void StoreMode(int mode) override;
    void Launch(int first, int last, int destination, int mode) override;
    void Tick() override;
    bool FinishRun() override { return !m_run || m_run->Finish(); }
    void Finished() override { m_run.reset(); }
    void OnModeChanged() { OnMode(); }
    void OnStartClicked() { OnStart(); }
    DECLARE_MESSAGE_MAP()

private:
    std::unique_ptr<CopyRun> m_run;
};

class ZhyMoveDialog : public ShiftScreen {
public:
    ZhyMoveDialog();

protected:
    int StoredMode() override;
    void StoreMode(int mode) override;
    void Launch(int first, int last, int destination, int mode) override;
    void Tick() override;
    bool FinishRun() override { return !m_run || m_run->Finish(); }
    void Finished() override { m_run.reset(); }
    void OnModeChanged() { OnMode(); }
    void OnStartClicked() { OnStart(); }
    DECLARE_MESSAGE_MAP()

private:
    std::unique_ptr<MoveRun> m_run;
};

} // namespace olza::filexfer
