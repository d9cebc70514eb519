// The snapshot settings file as the file list reads it.

#include "shell/snapshot_folder.h"

#include <gtest/gtest.h>

namespace olza::shell::test {
namespace {

TEST(SnapshotSettings, SectionAndKeyAsTheLibraryWritesThem) {
    struct Case {
        const char* file;
        const char16_t* expected;
    };
    const Case cases[] = {
        {"[File]\r\nDir=\\Disk\\pics\r\n", u"\\Disk\\pics"},
        {"[Other]\r\nDir=x\r\n[File]\r\nName=y\r\nDir=\\A\r\n[Next]\r\n", u"\\A"},
        // Line feeds only: no section header ever matches.
        {"[File]\nDir=\\Disk\\pics\n", u"-"},
        // Another section after the wanted one ends the search.
        {"[File]\r\n[More]\r\nDir=\\B\r\n", u"-"},
        // Header lines shorter than a bracketed name match nothing, and never read out of bounds.
        {"[\r\n[]\r\n[\n\r\n", u"-"},
        {"", u"-"},
        {"[File]\r\nDir\r\nDirX=1\r\n", u"-"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        EXPECT_EQ(ReadSnapshotSetting(c.file, u"File", u"Dir", u"-"), c.expected);
    }
}

} // namespace
} // namespace olza::shell::test
