// Keys pressed as a user would in a modal dialog of the class library whose controls sit on a
// child page (a modeless child dialog, as tab pages are made): the pre-translation walk reaches
// the page's dialog manager first, and a combo box there (or the edit field inside a drop-down
// one) takes the arrow keys as one on the dialog itself does.

#include "platform/core/constants.h"
#include "platform/mfc/dialog.h"
#include "platform/mfc/tests/page_keys/page_keys_resource.h"
#include "platform/mfc/win_app.h"
#include "platform/testkit/ui.h"
#include "platform/user/controls/combobox.h"

#include <gtest/gtest.h>

#include <memory>

namespace olza::test {
namespace {

void fill(CWnd& holder) {
    for (int id : {IDC_LIST, IDC_FREE}) {
        CWnd* combo = holder.GetDlgItem(id);
        for (const char16_t* s : {u"one", u"two", u"three"})
            combo->SendMessage(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
        combo->SendMessage(CB_SETCURSEL, 0, 0);
    }
}

class Page : public CDialog {
public:
    Page(UINT id, CWnd* parent) : CDialog(id, parent) {}
    BOOL OnInitDialog() override {
        CDialog::OnInitDialog();
        fill(*this);
        return TRUE;
    }
};

// The controls on the dialog itself (no page), or on a page of the given template.
class Holder : public CDialog {
public:
    explicit Holder(UINT page) : CDialog(page == 0 ? IDD_FLAT : IDD_HOLDER), m_page_id(page) {}

    BOOL OnInitDialog() override {
        CDialog::OnInitDialog();
        if (m_page_id == 0) {
            fill(*this);
            return TRUE;
        }
        m_page = std::make_unique<Page>(m_page_id, this);
        m_page->Create(m_page_id, this);
        m_page->ShowWindow(SW_SHOW);
        return TRUE;
    }

private:
    UINT m_page_id;
    std::unique_ptr<Page> m_page;
};

class PageKeysTest : public testkit::ScreenTest {
protected:
    void TearDown() override {
        m_app.reset();
        ScreenTest::TearDown();
    }
    std::unique_ptr<CWinApp> m_app = std::make_unique<CWinApp>(u"page keys");
};

TEST_F(PageKeysTest, ComboOnAPageTakesTheArrowKeys) {
    struct Case {
        UINT page;
        int combo;
        const char* name;
    };
    const Case cases[] = {
        {0, IDC_LIST, "list on the dialog"},
        {0, IDC_FREE, "drop-down on the dialog"},
        {IDD_PAGE, IDC_LIST, "list on a page"},
        {IDD_PAGE, IDC_FREE, "drop-down on a page"},
        {IDD_CONTROL_PAGE, IDC_LIST, "list on a DS_CONTROL page"},
        {IDD_CONTROL_PAGE, IDC_FREE, "drop-down on a DS_CONTROL page"},
    };
    for (bool by_tap : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << c.name << (by_tap ? ", tapped" : ", focused"));
            LRESULT down = -1, up = -1;
            testkit::on_next_modal([&](HWND d) {
                HWND combo = testkit::find_control(d, c.combo);
                if (by_tap) {
                    // A drop-down list opens on the tap: Down moves in the open list, Enter takes it.
                    testkit::tap(combo);
                } else {
                    // As screen tests and the dialog manager give the focus.
                    ::SendMessage(::GetParent(combo), WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(combo), TRUE);
                    testkit::pump();
                }
                const bool dropped = ::SendMessage(combo, CB_GETDROPPEDSTATE, 0, 0) != 0;
                testkit::press(VK_DOWN);
                if (dropped)
                    testkit::press(VK_RETURN);
                down = ::SendMessage(combo, CB_GETCURSEL, 0, 0);
                testkit::press(VK_UP);
                up = ::SendMessage(combo, CB_GETCURSEL, 0, 0);
                ::SendMessage(d, WM_COMMAND, IDCANCEL, 0);
            });
            Holder dlg(c.page);
            EXPECT_EQ(dlg.DoModal(), IDCANCEL);
            EXPECT_EQ(down, 1);
            EXPECT_EQ(up, 0);
        }
    }
}

} // namespace
} // namespace olza::test
