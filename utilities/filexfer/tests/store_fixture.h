#pragma once
// A fresh device with the settings and the coordinate list open, points put into the list, and
// device files written and read back as bytes. The store's boxes are answered by the stand-in
// the test executable exports and noted in shown_boxes().

#include "libs/pointstore/bench/bench_boxes.h"
#include "libs/pointstore/pointstore.h"
#include "libs/pointstore/tests/once_full_list.h"
#include "libs/prefstore/prefstore.h"
#include "platform/testkit/device_test.h"
#include "utilities/filexfer/tests/points.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace olza::filexfer {

class StoreTest : public testkit::DeviceTest {
protected:
    void SetUp() override {
        DeviceTest::SetUp();
        JKJknInit();
        ASSERT_EQ(JZaInit(), 0);
        SetIntJkn(u"ZhyChk", 0);
        pointstore_bench::shown_boxes().clear();
    }

    // The host path of a device path such as u"\\My Documents\\a.ZHY".
    std::filesystem::path Host(std::u16string_view device) const {
        std::string rel;
        for (char16_t c : device)
            rel.push_back(c == u'\\' ? '/' : static_cast<char>(c));
        return root() / rel.substr(1);
    }
    std::string Bytes(std::u16string_view device) const { return read_host(Host(device)); }
    void Put(std::u16string_view device, std::string_view bytes) const { write_host(Host(device), bytes); }

    // The list once full and emptied since to `kept` points (libs/pointstore/tests/once_full_list.h),
    // loaded.
    void PutOnceFullList(int kept) const {
        const auto& files = pointstore_test::once_full_files(kept);
        Put(u"\\Disk\\olzadata\\00\\MAN\\ZDAT.DAT", files.points);
        Put(u"\\Disk\\olzadata\\00\\MAN\\ZXYZ.DAT", files.xyz);
        std::filesystem::remove(Host(u"\\Disk\\olzadata\\00\\MAN\\ZAVD.DAT"));
        ASSERT_EQ(JZaInit(), 0);
        ASSERT_EQ(JZaGetCnt(), kept);
    }

    // Gives a record another record's number in the file and loads the list again: a list as
    // written before the store kept one record per number.
    void NumberTwice(int record, int32_t number) const {
        const std::u16string points = u"\\Disk\\olzadata\\00\\MAN\\ZDAT.DAT";
        std::string bytes = Bytes(points);
        bytes.replace(static_cast<size_t>(record) * 52 + 4, 4, reinterpret_cast<const char*>(&number), 4);
        Put(points, bytes);
        ASSERT_EQ(JZaInit(), 0);
    }
};

} // namespace olza::filexfer
