// The measuring pages opened from the total-station tab's function buttons and requests, and
// from the instrument's functions menu through the view.

#include "shell/tstab/functions/function_pages.h"

#include "shell/tstab/functions/functions_resource.h"
#include "shell/tstab/functions/ofs_calc.h"
#include "shell/tstab/svy_dialog.h"
#include "shell/tstab/ts_shared.h"

#include "libs/tslink/tslink.h"

namespace olza::tstab {
namespace {

constexpr int kMenuMissingLine = 72;
constexpr int kMenuRemoteHeight = 73;
constexpr int kMenuTransform = 74;
constexpr int kMenuOffset = 75;

// Callers store the result of CreatePage in its own statement before moving the page in here; in a
// single call the move could come first and leave a null pointer to call through. When the window
// was not made, the page object is freed here and the caller gets null.
template <typename Page>
std::unique_ptr<CWnd> made(std::unique_ptr<Page> page, BOOL created) {
    return created ? std::unique_ptr<CWnd>(std::move(page)) : nullptr;
}

} // namespace

// Destroys windows only. The page objects stay as members, ready for another CreatePage, and pages
// without a window are skipped.
void TabFunctionPages::CloseAll() {
    for (CWnd* page : std::initializer_list<CWnd*>{&mlm, &rem, &xfm, &ref, &msr, &obs})
        if (page->m_hWnd != nullptr)
            page->DestroyWindow();
}

// The type is checked for 0 to 2 first, then narrowed by the cases that take less. Ownership of
// the page passes to the caller.
std::unique_ptr<CWnd> MakeMenuFunctionPage(CWnd* view, int code, int type) {
    if (type < 0 || type > 2)
        return nullptr;
    switch (code) {
    case kMenuMissingLine: {
        auto page = std::make_unique<MlmDialog>();
        const BOOL created = page->CreatePage(view, type);
        return made(std::move(page), created);
    }
    case kMenuRemoteHeight: {
        auto page = std::make_unique<RemDialog>();
        const BOOL created = page->CreatePage(view, type);
        return made(std::move(page), created);
    }
    case kMenuTransform: {
        if (type != 0)
            return nullptr;
        auto page = std::make_unique<XfmObsDialog>();
        const BOOL created = page->CreatePage(view, true);
        return made(std::move(page), created);
    }
    case kMenuOffset: {
        if (type > 1)
            return nullptr;
        // The source and the kind go into the shared offset state before the page is made;
        // OfsCalcResultAt later picks its calculation by that kind. The type is used directly as
        // the kind, hence the limit to 0 and 1.
        SetOfsObsFromMenu(1);
        SetOfsObsKind(type);
        auto page = std::make_unique<OfsRefDialog>();
        const BOOL created = page->CreatePage(view);
        return made(std::move(page), created);
    }
    default:
        return nullptr;
    }
}

std::unique_ptr<CWnd> MakeMenuOffsetPage(CWnd* view, int request) {
    if (request == IDD_OFS_MSR) {
        auto page = std::make_unique<OfsMsrDialog>();
        const BOOL created = page->CreatePage(view);
        return made(std::move(page), created);
    }
    if (request == IDD_OFS_OBS) {
        auto page = std::make_unique<OfsObsDialog>();
        const BOOL created = page->CreatePage(view, GetTsDispMode());
        return made(std::move(page), created);
    }
    return nullptr;
}

} // namespace olza::tstab

using namespace olza::tstab;

// The set is built on first use, so a tab that opens no measuring page never constructs the six
// dialogs.
TabFunctionPages& SvyDialog::FunctionPages() {
    if (m_functions == nullptr)
        m_functions = std::make_unique<TabFunctionPages>();
    return *m_functions;
}

void SvyDialog::CloseFunctionPages() {
    if (m_functions != nullptr)
        m_functions->CloseAll();
}

// The pattern of the tab's openers: close what is open, make the window, and move m_current to the
// page only if that worked. Type -1 tells the page that it was opened from the tab.
void SvyDialog::OpenMissingLine() {
    CloseFunctionPages();
    if (FunctionPages().mlm.CreatePage(this, -1))
        m_current = &FunctionPages().mlm;
}

void SvyDialog::OpenRemoteHeight() {
    CloseFunctionPages();
    if (FunctionPages().rem.CreatePage(this, -1))
        m_current = &FunctionPages().rem;
}

void SvyDialog::OpenTransform() {
    CloseFunctionPages();
    if (FunctionPages().xfm.CreatePage(this, false))
        m_current = &FunctionPages().xfm;
}

void SvyDialog::OpenCorner() {
    OpenOffsetStart(kOfsCorner);
}

void SvyDialog::OpenCentre() {
    OpenOffsetStart(kOfsCentre);
}

// Same shared state as the menu route, but marked as coming from the tab; it is written before the
// reference page's window is made.
void SvyDialog::OpenOffsetStart(int kind) {
    CloseFunctionPages();
    SetOfsObsFromMenu(0);
    SetOfsObsKind(kind);
    if (FunctionPages().ref.CreatePage(this))
        m_current = &FunctionPages().ref;
}

// Does not call CloseFunctionPages, which would destroy the asking page's window while its own
// call is still running. A request other than the two handled here changes nothing.
void SvyDialog::OpenOffsetPage(int request) {
    // The page that asks closes itself once this returns; only the page to open is made afresh.
    if (request == IDD_OFS_MSR) {
        OfsMsrDialog& page = FunctionPages().msr;
        if (page.m_hWnd != nullptr)
            page.DestroyWindow();
        if (page.CreatePage(this))
            m_current = &page;
    } else if (request == IDD_OFS_OBS) {
        OfsObsDialog& page = FunctionPages().obs;
        if (page.m_hWnd != nullptr)
            page.DestroyWindow();
        // The result page takes the tab's own display mode here, whereas the menu route reads it
        // from GetTsDispMode.
        if (page.CreatePage(this, m_mode))
            m_current = &page;
    }
}
