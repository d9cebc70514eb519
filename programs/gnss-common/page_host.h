#pragma once
// PageHost: the one page a frame of the RTK programs shows at a time. A new page replaces the
// current one, created as a child of the frame over its whole client area; the page left lives
// on until the next move, since moves are asked for from inside the page's own handlers.

#include "platform/mfc/wnd.h"

#include <memory>

namespace olza::gnsscommon {

template <class Page>
class PageHost {
public:
    Page* Current() const { return m_page.get(); }

protected:
    // Removes the current page; then shows `next` (none: nothing) from its resource.
    void Replace(CWnd* frame, std::unique_ptr<Page> next) {
        Drop();
        if (!next)
            return;
        m_page = std::move(next);
        if (!m_page->Create(m_page->Resource(), frame)) {
            m_page.reset();
            return;
        }
        RECT client{};
        frame->GetClientRect(&client);
        m_page->MoveWindow(&client);
        m_page->ShowWindow(SW_SHOW);
    }
    // The frame is going: every page with it.
    void DropAll() {
        Drop();
        m_retired.reset();
    }

private:
    void Drop() {
        if (m_page) {
            if (m_page->GetSafeHwnd())
                m_page->DestroyWindow();
            m_retired = std::move(m_page);
        }
    }
    std::unique_ptr<Page> m_page;
    std::unique_ptr<Page> m_retired;
};

} // namespace olza::gnsscommon
