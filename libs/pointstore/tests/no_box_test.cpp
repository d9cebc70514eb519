// Without the dialog library in the process the store's boxes are skipped and the calls go
// on as if the default button had been pressed.

#include "libs/pointstore/pointstore.h"
#include "libs/prefstore/prefstore.h"
#include "platform/testkit/device_test.h"

#include <dlfcn.h>

namespace {

using NoBoxTest = olza::testkit::DeviceTest;

TEST_F(NoBoxTest, FullAndNearlyFullListsWorkWithoutBoxes) {
    ASSERT_EQ(dlsym(RTLD_DEFAULT, "TMessageBox"), nullptr);
    JKJknInit();
    ASSERT_EQ(JZaInit(), 0);
    ASSERT_EQ(JYaInit(), 0);
    ASSERT_EQ(JDbInit(), 0);
    for (int n = 1; n <= 10000; ++n)
        ASSERT_EQ(JZaAppendNoName(n, u""), n - 1);
    EXPECT_EQ(JZaAppendNoName(10001, u""), -1);
    EXPECT_EQ(JDbPart0add(0, 0, u"N", 31, u"T", 1), -1);
    EXPECT_EQ(JDbPart0add(0, 1, u"N", 31, u"T", 1), 0);
}

} // namespace
