// The four entry points the main program calls. The program is modeless: JAppInit opens the main
// window and returns.

#include "programs/tableobs/table_state.h"
#include "programs/tableobs/table_window.h"
#include "programs/tableobs/tableobs_resource.h"

#include "libs/formkit/message_box.h"
#include "libs/pointstore/pointstore.h"
#include "libs/tslink/tslink.h"
#include "outside/VIGILANC/vigilanc.h"
#include "platform/mfc/module_state.h"

#include <memory>

using olza::tableobs::PlaneTableState;
using olza::tableobs::PlaneTableWindow;

#define TABLEOBS_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

constexpr size_t kTitleLength = 19;
constexpr size_t kNameLength = 13;

// Owns the modeless window from a successful JAppInit until JAppExit. Being a function-local
// static, the pointer is constructed on first use and starts out empty.
std::unique_ptr<PlaneTableWindow>& main_window() {
    static std::unique_ptr<PlaneTableWindow> window;
    return window;
}

} // namespace

TABLEOBS_EXPORT int JAppInit(HWND host, int programNo, const WCHAR* title, int workRecord) {
    // Makes this module's MFC state current, so that the dialog template is looked up in its own
    // resources and not in those of the caller.
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    PlaneTableState& s = PlaneTableState::Get();
    // The state object outlives a run, so it is reset before values of the new run go in.
    s = PlaneTableState{};
    s.programNo = programNo;
    s.title = title != nullptr ? title : u"";
    if (s.title.size() > kTitleLength)
        s.title.resize(kTitleLength);
    if (const int rc = VigilancyStt(host, programNo, title, workRecord); rc != 0) {
        WCHAR text[100] = {};
        VigilancyErrMsg(rc, text);
        TMessageBox(host, text, u"セーフティーデータエラー", MB_ICONHAND);
    }
    if (workRecord != 0) {
        WCHAR name[64]{}, text[64]{};
        int program = 0, value = 0;
        // Work number and name are set together, and stay at their reset values when the record
        // cannot be read.
        if (JDbPart0inf(workRecord, name, &program, text, &value) == 0) {
            s.workNo = workRecord;
            s.workName = name;
            if (s.workName.size() > kNameLength)
                s.workName.resize(kNameLength);
            JDbNodeLoc node{};
            JDbNode0serch(0, &node, 2, workRecord, u"");
        }
    }
    // Held locally until Create succeeds: on failure the object is freed here and main_window() is
    // left as it was.
    auto window = std::make_unique<PlaneTableWindow>(host);
    if (!window->Create(IDD_TABLE_MAIN, CWnd::FromHandle(TSLINKHwnd())))
        return -1;
    main_window() = std::move(window);
    return 0;
}

TABLEOBS_EXPORT int JAppEvent(int code, int datum) {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    // An event is dropped when there is no window object, or when the object has outlived its
    // window handle.
    if (PlaneTableWindow* w = main_window().get(); w != nullptr && w->GetSafeHwnd() != nullptr)
        w->cad().Relay(code, datum);
    return 0;
}

TABLEOBS_EXPORT int JAppExit(void) {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    // The window is destroyed while its C++ object still exists, since its messages are handled by
    // that object; the object is released afterwards.
    if (PlaneTableWindow* w = main_window().get(); w != nullptr && w->GetSafeHwnd() != nullptr)
        w->DestroyWindow();
    main_window().reset();
    VigilancyEnd();
    return 0;
}

// Program 310 has no recalculation of stored work records.
TABLEOBS_EXPORT int JAppCalc(HWND, int, const WCHAR*, int) {
    return 0;
}
