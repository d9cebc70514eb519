// The point-name conditions dialog: OK stores the IP name the server then offers, Cancel
// stores nothing.

#include "outside/alignkit/alignkit.h"
#include "outside/alignkit/alignkit_resource.h"

#include "libs/formkit/tests/screen_test_helpers.h"
#include "platform/files/registry.h"
#include "platform/testkit/ui.h"

#include <gtest/gtest.h>

namespace {

using olza::formkit::screen_test::enter_text;
using olza::formkit::screen_test::item;
using olza::formkit::screen_test::next_screen;

// Drives the dialog that SenkeiJoken opens and reads the outcome back through a new Cal_Server, so
// the stored setting is tested and not the dialog's own state.
class NameDialog : public olza::testkit::ScreenTest {};

std::u16string OfferedIpName() {
    Cal_Server server;
    AlignConditions c{};
    server.GetConditions(&c);
    return c.ipName;
}

TEST_F(NameDialog, OkStoresTheIpNameAndCancelNothing) {
    EXPECT_EQ(OfferedIpName(), u"IP");
    // The dialog's handler is registered first, because SenkeiJoken returns only with the dialog's
    // outcome.
    next_screen([](HWND d) {
        EXPECT_EQ(olza::testkit::text_of(d), u"点名条件");
        EXPECT_EQ(olza::testkit::text_of(item(d, IDC_ALIGN_IP_NAME)), u"IP");
        enter_text(item(d, IDC_ALIGN_IP_NAME), u"No.");
        olza::testkit::save_screenshot("alignkit_name_conditions");
        olza::testkit::tap(item(d, IDOK));
    });
    EXPECT_EQ(SenkeiJoken(nullptr), 0);
    EXPECT_EQ(OfferedIpName(), u"No.");

    next_screen([](HWND d) {
        enter_text(item(d, IDC_ALIGN_IP_NAME), u"CHANGED");
        olza::testkit::tap(item(d, IDCANCEL));
    });
    // Cancel is reported as 1, and the name stays at the "No." stored before, so Cancel neither
    // takes over the typed text nor goes back to "IP".
    EXPECT_EQ(SenkeiJoken(nullptr), 1);
    EXPECT_EQ(OfferedIpName(), u"No.");
}

} // namespace
