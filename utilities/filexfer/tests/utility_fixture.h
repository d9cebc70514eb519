#pragma once
// The utility loaded as the main program loads it ("FILEXFER.DLL"), a host window, a fresh
// store and settings; its items run through UtlMain with a script driving the screen.

#include "common/program_contract.h"
#include "libs/formkit/tests/screen_test_helpers.h"
#include "libs/formkit/tests/utility_host.h"
#include "libs/pointstore/pointstore.h"
#include "libs/prefstore/prefstore.h"
#include "platform/kernel/module.h"
#include "platform/testkit/ui.h"
#include "platform/user/window.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

namespace olza::filexfer {

using formkit::screen_test::next_screen;

class Utility : public formkit::screen_test::UtilityHostTest {
protected:
    Utility() : UtilityHostTest(u"FILEXFER.DLL") {}
    void BeforeLoad() override {
        ASSERT_EQ(JZaInit(), 0);
        SetIntJkn(u"ZhyChk", 0);
        SetIntJkn(u"ZhyHoho", 0); // cut off: read as the library loads
    }
    std::filesystem::path Host(std::u16string_view name) const {
        std::string n;
        for (char16_t c : name)
            n.push_back(static_cast<char>(c));
        return root() / n;
    }
};

} // namespace olza::filexfer
