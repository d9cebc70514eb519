#pragma once
// The file-system tests run on a fresh device with a private, empty program folder (so the
// read-only mount can be checked) and the real clock.

#include "platform/testkit/device_test.h"

namespace olza::testing {

class DeviceRootTest : public olza::testkit::DeviceTest {
protected:
    olza::testkit::DeviceOptions device_options() const override {
        return {.manual_clock = false, .private_program_folder = true};
    }
};

} // namespace olza::testing
