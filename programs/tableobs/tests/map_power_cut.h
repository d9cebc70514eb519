#pragma once
// A box that says a run of the plane-table program is done, tried by a power cut: the program's
// tests under the cut model (platform/testkit/power_cut.h, its SQLite layer), and the map store's
// rows as a reader that opens the device's object-store volume afresh finds them on the disk.

#include "platform/testkit/power_cut.h"
#include "platform/testkit/power_cut_sqlite.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace olza::tableobs::testing {

// Every record of every database of the volume under the device root, in one text (database
// name, record id and properties), or what went wrong. The volume's files are copied aside (the
// running program keeps its own connection, whose shared index would otherwise be read) and read
// there through SQLite's own file layer.
inline std::string MapRowsOnDisk(const std::filesystem::path& root) {
    namespace fs = std::filesystem;
    const fs::path aside = root.parent_path() / "volume-read-aside";
    fs::remove_all(aside);
    fs::create_directories(aside);
    for (const char* suffix : {"", "-wal"}) {
        const fs::path file = root / (std::string(".olza-objectstore") + suffix);
        if (fs::exists(file))
            fs::copy_file(file, aside / file.filename());
    }
    const fs::path copy = aside / ".olza-objectstore";
    if (!fs::exists(copy))
        return "no volume";
    sqlite3* db = nullptr;
    std::string out;
    if (sqlite3_open_v2(copy.c_str(), &db, SQLITE_OPEN_READWRITE, "unix") != SQLITE_OK) {
        out = "volume does not open";
    } else {
        sqlite3_stmt* q = nullptr;
        if (sqlite3_prepare_v2(
                db,
                "SELECT d.name, r.oid, hex(r.props) FROM records r JOIN databases d ON d.id = r.db "
                "ORDER BY d.name, r.oid",
                -1, &q, nullptr) != SQLITE_OK) {
            out = "volume does not read";
        } else {
            while (sqlite3_step(q) == SQLITE_ROW)
                for (int c = 0; c < 3; ++c) {
                    const unsigned char* text = sqlite3_column_text(q, c);
                    out += text != nullptr ? reinterpret_cast<const char*>(text) : "";
                    out += c == 2 ? '\n' : ' ';
                }
        }
        sqlite3_finalize(q);
    }
    sqlite3_close(db);
    fs::remove_all(aside);
    return out;
}

// A program test (Base) whose every file change is recorded from before the program opens the
// object-store volume.
template <typename Base>
class MapPowerCut : public Base {
protected:
    void BeforeStart() override {
        m_cut = std::make_unique<testkit::PowerCut>(this->root());
        m_cut->ignore_suffix("-shm");
        m_sqlite = std::make_unique<testkit::SqliteChanges>(*m_cut);
    }
    void TearDown() override {
        Base::TearDown();
        m_sqlite.reset();
        m_cut.reset();
    }

    // Records `run` as one call; `run` calls the function it is given while the run's closing
    // box shows. Every state a cut at that moment or later can leave must hold the map as it was
    // shown then, which differs from the map before.
    void ExpectTheMapAtTheBoxOnTheDisk(const std::function<void(const std::function<void()>&)>& run) {
        const std::string before = MapRowsOnDisk(this->root());
        size_t atBox = 0;
        std::string shown;
        m_cut->call([&] {
            run([&] {
                atBox = m_cut->changes();
                shown = MapRowsOnDisk(this->root());
            });
        });
        ASSERT_NE(shown, before) << "the run changed nothing";
        size_t states = 0, lost = 0;
        m_cut->each_state(
            [&](const testkit::PowerCut::Cut& at) {
                if (at.changes < atBox)
                    return;
                ++states;
                if (MapRowsOnDisk(this->root()) != shown && ++lost <= 3)
                    ADD_FAILURE() << "a cut after " << at.changes << " changes (kept "
                                  << at.kept.substr(0, 40) << ") loses what the box reported";
            },
            8);
        EXPECT_GT(states, 0u);
        EXPECT_EQ(lost, 0u) << "of " << states << " states at or after the box";
    }

    std::unique_ptr<testkit::PowerCut> m_cut;
    std::unique_ptr<testkit::SqliteChanges> m_sqlite;
};

} // namespace olza::tableobs::testing
