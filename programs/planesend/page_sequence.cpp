#include "programs/planesend/page_sequence.h"

#include "programs/planesend/main_dialog.h"
#include "programs/planesend/select_dialog.h"

namespace olza::planesend {

void RunPageSequence(CWnd* host) {
    int page = 0;
    while (page >= 0 && page <= 1) {
        int result = 0;
        if (page == 0) {
            SendMainDialog screen(host);
            result = static_cast<int>(screen.DoModal());
        } else {
            SendSelectDialog screen(host);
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
