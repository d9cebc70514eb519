#include "programs/planesend/page_sequence.h"

#include "programs/planesend/main_dialog.h"
#include "programs/planesend/select_dialog.h"

#include "platform/mfc/wnd.h"

namespace olza::planesend {

void RunPageSequence(HWND host) {
    // The host's object is looked up anew for each page: a temporary one lasts only until the
    // next idle time of a modal loop.
    int page = 0;
    while (page >= 0 && page <= 1) {
        int result = 0;
        if (page == 0) {
            SendMainDialog screen(CWnd::FromHandle(host));
            result = static_cast<int>(screen.DoModal());
        } else {
            SendSelectDialog screen(CWnd::FromHandle(host));
            result = static_cast<int>(screen.DoModal());
        }
        if (result == 1)
            --page;
        else if (result == 2)
            ++page;
        else
            break;
    }
}

} // namespace olza::planesend
