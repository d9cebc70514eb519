#pragma once
// Test helpers: a work record read back from the store as a tree of blocks, byte buffers written
// by hand, and the store opened empty with the write-back's boxes counted, inside a recovery run.

#include "programs/restorer/rebuild_run.h"
#include "programs/restorer/writeback_store.h"

#include "libs/pointstore/pointstore.h"
#include "libs/prefstore/prefstore.h"
#include "outside/VIGILANC/vigilanc.h"
#include "platform/files/file_ops.h"
#include "platform/testkit/device_test.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace olza::restorer::test {

using Bytes = std::vector<uint8_t>;

inline Bytes Zero(size_t n) {
    return Bytes(n, 0);
}
template <typename T>
void Put(Bytes& b, size_t offset, T v) {
    std::memcpy(b.data() + offset, &v, sizeof v);
}
inline void PutText(Bytes& b, size_t offset, const std::u16string& t) {
    std::memcpy(b.data() + offset, t.data(), t.size() * 2);
}
template <typename T>
T Get(const Bytes& b, size_t offset) {
    T v{};
    std::memcpy(&v, b.data() + offset, sizeof v);
    return v;
}

struct Tree {
    std::vector<Bytes> blocks;
    std::vector<Tree> children;
};

// The block lengths the work records use; a block is read with the first that fits.
inline Bytes ReadAny(int part, int node, int* data) {
    static const int lengths[] = {4, 12, 24, 40, 48, 80, 96, 104, 120, 184, 208, 240};
    for (int n : lengths) {
        Bytes b(static_cast<size_t>(n));
        int d = *data;
        if (JDbData0get(part, node, 0, &d, n, b.data()) == 0) {
            *data = d;
            return b;
        }
    }
    *data = -1;
    return {};
}

inline Tree ReadNode(int part, int node) {
    Tree t;
    int d = -1;
    if (JDbData0top(part, node, 0, &d) == 0)
        while (d != -1) {
            Bytes b = ReadAny(part, node, &d);
            if (b.empty())
                break;
            t.blocks.push_back(std::move(b));
        }
    JDbNodeLoc child{};
    if (JDbNode0top(part, node, 0, &child) == 0) {
        do
            t.children.push_back(ReadNode(part, child.node));
        while (JDbNode0next(&child) == 0);
    }
    return t;
}

// The work record the current run is building listed, as its next create or its finished end
// would list it: the readers below see what the run rebuilt so far.
inline void ListRebuilt() {
    if (RebuildRun* run = RebuildRun::Current())
        run->ListBuilt();
}

inline Tree ReadPart(int part) {
    ListRebuilt();
    JDbNodeLoc root{};
    if (JDbNode0serch(0, &root, 2, part, u"") != 0)
        return {};
    return ReadNode(part, 0);
}

struct PartInfo {
    std::u16string name, title;
    int program = 0, value = 0;
};

inline PartInfo Info(int part) {
    ListRebuilt();
    WCHAR name[15] = {}, title[21] = {};
    PartInfo p;
    if (JDbPart0inf(part, name, &p.program, title, &p.value) == 0) {
        p.name = name;
        p.title = title;
    }
    return p;
}

// The settings, the coordinate list and the store opened empty.
inline void OpenEmptyStore() {
    JKJknInit();
    ASSERT_EQ(JZaInit(), 0);
    ASSERT_EQ(JDbInit(), 0);
}

class StoreTest : public testkit::DeviceTest {
protected:
    void SetUp() override {
        DeviceTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(OpenEmptyStore());
        SetBoxShower([this](const std::u16string& text, BoxStyle style) {
            boxes.push_back(text);
            styles.push_back(style);
        });
        run = std::make_unique<RebuildRun>();
    }
    void TearDown() override {
        run.reset();
        file_ops::reset();
        SetBoxShower(nullptr);
        DeviceTest::TearDown();
    }
    // The run ended as a screen ends it (finished, or stopped), and a new one begun; End's result.
    bool EndRun(bool finished) {
        const bool listed = run->End(finished);
        run = std::make_unique<RebuildRun>();
        return listed;
    }
    // The next store write (and only that one) fails.
    static void FailWrite(unsigned nth = 1) { file_ops::inject({FileOp::write, nth}); }

    std::vector<std::u16string> boxes;
    std::vector<BoxStyle> styles;
    // The run the writers build for, as a recovery screen holds one.
    std::unique_ptr<RebuildRun> run;
};

inline const std::u16string kWriteBox =
    u"データを書き込む事ができませんでした。\n本機のメモリ残量を確認してください。";
inline const std::u16string kCreateBox = u"新規データを作成する事ができませんでした。";

} // namespace olza::restorer::test
