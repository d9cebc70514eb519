#pragma once
// 平面データ送信 beside 平面観測 in the surveyor's main program (menu: 平面観測, then the send
// program), and the standard text it sent read back: station and sight sections, and each sent
// sight against the simulated world (1", 1 mm).

#include "programs/planeobs/tests/e2e/surveyor_fixture.h"
#include "programs/planesend/tests/e2e/send_visit.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace olza::planeobs {

// A sent line's comma-separated fields.
inline std::vector<std::string> Fields(const std::string& line) {
    std::vector<std::string> out;
    std::stringstream in(line);
    for (std::string f; std::getline(in, f, ',');)
        out.push_back(f);
    if (!line.empty() && line.back() == ',')
        out.emplace_back();
    return out;
}
inline double FieldNumber(const std::string& field) {
    return std::strtod(field.c_str(), nullptr);
}
// The lines of a sent text, each ended by CR LF.
inline std::vector<std::string> SentLines(const std::string& file) {
    std::vector<std::string> lines;
    for (size_t at = 0, end; (end = file.find("\r\n", at)) != std::string::npos; at = end + 2)
        lines.push_back(file.substr(at, end - at));
    return lines;
}

// What a station section and its sight sections carry, read back from the sent lines.
struct SentSight {
    int face = -1, pointNo = -1;
    double ha = 0, va = 0, targetHeight = 0;
    std::vector<double> distances; // fields 3 to 6, zero when not measured
};
struct SentStation {
    int no = -1, backsight = -1, foresight = -1;
    double instrumentHeight = -1;
    std::vector<SentSight> sights;
};

inline std::vector<SentStation> ReadSent(const std::string& file) {
    const std::vector<std::string> lines = SentLines(file);
    std::vector<SentStation> stations;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (lines[i] == "/KIKAI" && i + 7 < lines.size()) {
            stations.push_back({});
            stations.back().no = std::atoi(lines[i + 1].c_str());
            stations.back().backsight = std::atoi(lines[i + 2].c_str());
            stations.back().instrumentHeight = FieldNumber(Fields(lines[i + 3]).at(2));
            stations.back().foresight = std::atoi(lines[i + 7].c_str());
        } else if (lines[i].starts_with("/SHIJYUN,") && i + 3 < lines.size() && !stations.empty()) {
            const std::vector<std::string> sl1 = Fields(lines[i + 1]), sl3 = Fields(lines[i + 3]);
            EXPECT_EQ(sl3.size(), 7u) << lines[i + 3];
            if (sl1.size() < 2 || sl3.size() != 7)
                continue;
            SentSight s;
            s.face = std::atoi(sl1[1].c_str());
            s.pointNo = std::atoi(lines[i + 2].c_str());
            s.ha = FieldNumber(sl3[0]);
            s.va = FieldNumber(sl3[1]);
            for (int f = 2; f < 6; ++f)
                s.distances.push_back(FieldNumber(sl3[f]));
            s.targetHeight = FieldNumber(sl3[6]);
            stations.back().sights.push_back(s);
        }
    }
    return stations;
}

template <class Fixture>
class SendBeside : public Fixture {
protected:
    void SetUp() override {
        Fixture::SetUp();
        std::filesystem::create_symlink(std::filesystem::path(testkit::bin_dir()) / "libplanesend.so",
                                        this->bin() / "libplanesend.so");
        this->write_host(this->root() / "Disk/olzadata/olza.ini",
                         "[Page]\r\nMax=1\r\n[Menu]\r\n01-01=31\r\n01-02=33\r\n");
        std::filesystem::create_directories(this->root() / "My Documents");
    }

    // Leaves 平面観測's work screen for the program menu.
    static void EndObservationProgram() {
        testkit::tap(Fixture::Find(IDC_BUTTON0));
        ASSERT_TRUE(shell::test::run_until([] { return Fixture::Find(IDC_ROUTE) == nullptr; }, 60000))
            << "the program ended";
    }
    // Leaves 平面観測's station screen for the program menu.
    static void LeaveObservation() {
        testkit::tap(Fixture::Find(IDC_BUTTON4));
        ASSERT_TRUE(Fixture::Settle([] { return Fixture::Find(IDC_ROUTE) != nullptr; }))
            << "back on the work screen";
        EndObservationProgram();
    }

    // 平面データ送信 from the menu's second button; the closing box's text.
    std::u16string Send(int device, int format = 0, bool routeForm = false) {
        formkit::screen_test::Box done;
        planesend::test::SendFromMenu(this->item(IDC_PRG_BUTTON1 + 1), device, &done, 0, format, routeForm);
        return done.text;
    }

    // A sent sight against the world from the instrument's axis at (x, y, z): the direction and
    // vertical angle of its face, `circle` degrees added to the direction of set 2 and later
    // faces; every distance sent is the slope distance to the prism, which stands where the
    // world puts it (no target height sent).
    void ExpectSightOfTheWorld(const SentSight& s, double x, double y, double z, double circle,
                               const std::string& where) const {
        const tssim::Target* t = this->m_world.target(s.pointNo);
        ASSERT_NE(t, nullptr) << where << " point " << s.pointNo;
        EXPECT_EQ(s.targetHeight, 0.0) << where;
        const double dx = t->x - x, dy = t->y - y, dz = t->z - s.targetHeight - z;
        const double hd = std::hypot(dx, dy);
        const bool reverse = s.face == 1 || s.face == 2 || s.face == 5;
        const double ha =
            std::atan2(dy, dx) * Fixture::kRho + (reverse ? 180 : 0) + (s.face >= 2 ? circle : 0);
        const double zenith = std::atan2(hd, dz) * Fixture::kRho;
        EXPECT_NEAR(std::remainder(Fixture::DmsDegrees(s.ha) - ha, 360.0), 0, 1.0 / 3600) << where;
        if (!std::isnan(s.va)) {
            EXPECT_NEAR(Fixture::DmsDegrees(s.va), reverse ? 360 - zenith : zenith, 1.0 / 3600) << where;
        }
        for (double d : s.distances)
            if (d != 0) {
                EXPECT_NEAR(d, std::hypot(hd, dz), 0.001) << where;
            }
    }
};

} // namespace olza::planeobs
