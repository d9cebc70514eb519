#pragma once
// What the program's store tests share: a fresh device with the stores open, the program started
// as the RTK base, and the message boxes counted instead of shown.

#include "programs/refstation/base_store.h"
#include "programs/refstation/program.h"

#include "libs/pointstore/pointstore.h"
#include "libs/prefstore/prefstore.h"
#include "platform/files/file_ops.h"
#include "platform/testkit/device_test.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace olza::refstation {

class StoreTest : public testkit::DeviceTest {
protected:
    void SetUp() override {
        DeviceTest::SetUp();
        JKJknInit();
        ASSERT_EQ(JZaInit(), 0);
        ASSERT_EQ(JDbInit(), 0);
        StartProgram(kProgramRtkBase, u"RTK基準局設置", 0);
        MessageBoxHook() = [this](HWND, const std::u16string& text, const std::u16string& title, UINT) {
            boxes.push_back(title + u"|" + text);
            return IDOK;
        };
        RebuildBaseList();
    }
    void TearDown() override {
        file_ops::reset();
        MessageBoxHook() = nullptr;
        DeviceTest::TearDown();
    }

    std::vector<std::u16string> boxes;
};

} // namespace olza::refstation
