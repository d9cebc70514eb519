// The install worker against a collector served per case, through the real librapi.so: every
// check's error code, the transfer's chunks and progress, its failures and cancel.
#include "pcsetup/install_errors.h"
#include "pcsetup/install_worker.h"
#include "pcsetup/tests/device_service.h"
#include "platform/device/standins.h"
#include "platform/kernel/module_search.h"
#include "platform/kernel/sync.h"
#include "platform/kernel/wait.h"
#include "platform/testkit/build_paths.h"
#include "platform/testkit/device_test.h"
#include "sim/remotedev/server.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace olza;
using namespace olza::pcsetup;
using olza::pcsetup::testsupport::DeviceSetup;
using olza::pcsetup::testsupport::rapi_folder;

namespace {

// A file that cannot be opened reads as an empty string, so comparing the result with a non-empty
// package also fails when the file is missing.
std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Turns each callback into one line of text in the order it arrives, so a test can compare a whole
// run, including reports that must not appear, with a list of strings.
struct Recorder : InstallReports {
    std::vector<std::string> log;
    bool answer_yes = true;
    // Called after the line is logged and before the report returns, so a test can act at an exact
    // point of the transfer while the worker is still inside its call.
    std::function<void(int)> on_progress;
    void stage(int s) override { log.push_back("stage " + std::to_string(s)); }
    bool error(int code, const std::string& installed) override {
        log.push_back("error " + std::to_string(code) + " [" + installed + "]");
        // Only the newer-version error is a question. Any other code gets false, whatever
        // answer_yes holds.
        return code == kErrNewer && answer_yes;
    }
    void progress(int percent, bool last) override {
        log.push_back("progress " + std::to_string(percent) + (last ? " last" : ""));
        if (on_progress)
            on_progress(percent);
    }
    std::string last() const { return log.empty() ? "" : log.back(); }
    bool has(const std::string& line) const { return std::find(log.begin(), log.end(), line) != log.end(); }
};

class InstallWorker : public ::testing::Test {
protected:
    void serve(const DeviceSetup& setup) { device.serve(setup); }
    // Tests also call this in mid-body to drop one served device before serving the next, so it
    // has to work more than once per test.
    void TearDown() override {
        device.stop();
        unsetenv("OLZA_REMOTE_DEVICE");
    }
    std::filesystem::path program() const { return device.program(); }
    std::filesystem::path package_on_device() const { return device.package_on_device(); }

    // Packages of the given size, their bytes a pattern that shows a misplaced chunk.
    void run(size_t package_size = 1000) {
        package.resize(package_size);
        // The term i * 13 alone repeats every 256 bytes; i / 65535 adds one per chunk. Byte 65535,
        // the first of the second chunk, is 243 + 1 = 244, while byte 0 is 0, so swapped or
        // repeated chunks show up in the comparison.
        for (size_t i = 0; i < package.size(); ++i)
            package[i] = static_cast<uint8_t>(i * 13 + i / 65535);
        // The source hands out a view into the fixture's vector, so package must not be resized
        // until run_install has returned.
        PackageSource source = [this](const char16_t* name) -> std::optional<std::span<const uint8_t>> {
            asked.push_back(name);
            return std::span<const uint8_t>(package);
        };
        // Auto-reset and initially unsignalled: a run starts uncancelled, and one satisfied wait
        // consumes the signal.
        HANDLE cancel_event = CreateEvent(nullptr, FALSE, FALSE, nullptr);
        // Published for callbacks that cancel from inside a report. The handle is good only until
        // the CloseHandle below, so nothing may signal it after the run.
        cancel = cancel_event;
        run_install(reports, cancel_event, source);
        CloseHandle(cancel_event);
    }

    // Declared before device, which is built from its root and therefore must also be destroyed
    // first.
    testkit::TempDevice dev;
    testsupport::DeviceService device{dev.root()};
    Recorder reports;
    std::vector<uint8_t> package;
    std::vector<std::u16string> asked;
    HANDLE cancel = nullptr;
};

TEST_F(InstallWorker, ChecksOfTheDevice) {
    // The field last is the final log line: "stage 2" for a device that passes every check,
    // otherwise the error with the installed version in brackets, which stay empty when there is
    // no text to show.
    struct Case {
        const char* what;
        DeviceSetup setup;
        std::string last;
    } cases[] = {
        {"no model value", {.model = std::nullopt}, "error 4 []"},
        {"lower-case model", {.model = u"qrv-5000"}, "error 4 []"},
        {"other model", {.model = u"QRX"}, "error 4 []"},
        {"short model", {.model = u"QR"}, "error 4 []"},
        {"the model word alone", {.model = u"QRV"}, "stage 2"},
        {"OS 4", {.os_major = 4}, "error 5 []"},
        {"OS 7", {.os_major = 7}, "error 5 []"},
        {"no version file", {.version_file = std::nullopt}, "error 6 []"},
        {"empty version file", {.version_file = ""}, "error 7 []"},
        {"too old", {.version_file = "Version 1.2.9.0\r\n"}, "error 7 [Version 1.2.9.0]"},
        {"not a version", {.version_file = "garbage"}, "error 7 [garbage]"},
        {"the carried version", {.version_file = "Version 1.3.11.0\r\n"}, "stage 2"},
        {"1.3.2.0 counts older", {.version_file = "Version 1.3.2.0"}, "stage 2"},
        {"1.3.1.0", {.version_file = "Version 1.3.1.0\n"}, "stage 2"},
        {"OS 6", {.os_major = 6}, "stage 2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        // The version file or package of the previous case would otherwise still be there and
        // decide this one, so the folder and the registry both start afresh.
        fs::remove_all(dev.root());
        fs::create_directories(dev.root());
        registry_reset_for_tests();
        // A fresh Recorder also sets answer_yes back to true and drops on_progress, not just the
        // log.
        reports = {};
        asked.clear();
        serve(c.setup);
        run();
        EXPECT_EQ(reports.last(), c.last);
        EXPECT_EQ(reports.log.front(), "stage 0");
        // Nothing is left on the device after a failed check.
        if (c.last != "stage 2") {
            EXPECT_FALSE(fs::exists(package_on_device()));
        }
    }
}

TEST_F(InstallWorker, PackageFollowsTheOs) {
    serve({.os_major = 6});
    run();
    // One run asks for exactly one package; the assertion also guards the index below.
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0], u"CE6FILE");
}

TEST_F(InstallWorker, NewerInstalledVersionAsksFirst) {
    serve({.version_file = "Version 1.3.12.0\r\n"});
    reports.answer_yes = false;
    run();
    // The log ends at the question: a refusal reports no further error and never reaches stage 1,
    // so no transfer begins.
    EXPECT_EQ(reports.log, (std::vector<std::string>{"stage 0", "error 8 [Version 1.3.12.0]"}));
    EXPECT_FALSE(fs::exists(package_on_device()));

    reports = {};
    reports.answer_yes = true;
    run();
    EXPECT_TRUE(reports.has("error 8 [Version 1.3.12.0]"));
    EXPECT_EQ(reports.last(), "stage 2");
}

TEST_F(InstallWorker, ConnectionFailures) {
    // No librapi.so to load.
    serve({});
    // The library is put back straight after the run, because the second half must get past
    // loading it to reach error 2 instead of error 1.
    fs::rename(rapi_folder() / "librapi.so", rapi_folder() / "librapi.away");
    run();
    fs::rename(rapi_folder() / "librapi.away", rapi_folder() / "librapi.so");
    EXPECT_EQ(reports.log, (std::vector<std::string>{"stage 0", "error 1 []"}));

    // The device refuses the connection: nothing listens there any more.
    device.stop();
    reports = {};
    run();
    EXPECT_EQ(reports.log, (std::vector<std::string>{"stage 0", "error 2 []"}));
}

TEST_F(InstallWorker, NoAnswerWithinFiveSecondsOfTheClock) {
    // A socket that accepts connections in the kernel and never answers.
    int silent = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    // The port stays zero, so the system picks a free one at bind; getsockname reads it back for
    // the address given to the worker.
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    ASSERT_EQ(bind(silent, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    ASSERT_EQ(listen(silent, 4), 0);
    getsockname(silent, reinterpret_cast<sockaddr*>(&addr), &len);
    setenv("OLZA_REMOTE_DEVICE", ("127.0.0.1:" + std::to_string(ntohs(addr.sin_port))).c_str(), 1);

    // run() blocks until the install ends, so it needs its own thread while this one moves the
    // clock.
    std::thread worker([&] { run(); });
    // The clock moves only once the worker waits; 4999 ms are not enough.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    // If the clock moved before the wait began, those milliseconds would not count towards the
    // time-out. The loop's own limit is in real time, so a worker that never waits cannot hold it
    // for ever.
    while (waiting_thread_count() == 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::yield();
    clock_advance(4999);
    // Still only "stage 0"; the next millisecond makes 5000 and brings the error.
    EXPECT_EQ(reports.log.size(), 1u);
    clock_advance(1);
    worker.join();
    close(silent);
    EXPECT_EQ(reports.log, (std::vector<std::string>{"stage 0", "error 3 []"}));
}

TEST_F(InstallWorker, ChunksAndProgress) {
    // Percentages are rounded down after each chunk of up to 65535 bytes. For 200000 bytes, 65535
    // gives 32, 131070 gives 65, 196605 gives 98 and the remaining 3395 bytes give 100. At 65536
    // the first chunk gives 99 and a single byte follows. The closing "last" report is separate
    // from the one for the final chunk.
    struct Case {
        size_t size;
        std::vector<std::string> progress;
    } cases[] = {
        {65535, {"progress 0", "progress 0", "progress 100", "progress 100 last"}},
        {65536, {"progress 0", "progress 0", "progress 99", "progress 100", "progress 100 last"}},
        {200000,
         {"progress 0", "progress 0", "progress 32", "progress 65", "progress 98", "progress 100",
          "progress 100 last"}},
        {1, {"progress 0", "progress 0", "progress 100", "progress 100 last"}},
    };
    serve({});
    // The runs share one device, so each replaces the package before it. The 1-byte case after
    // 200000 bytes shows that nothing of a longer old file remains.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.size);
        reports = {};
        run(c.size);
        std::vector<std::string> want = {"stage 0", "stage 1"};
        want.insert(want.end(), c.progress.begin(), c.progress.end());
        want.push_back("stage 2");
        EXPECT_EQ(reports.log, want);
        EXPECT_EQ(slurp(package_on_device()), std::string(package.begin(), package.end()));
    }
    // The installer was started on the written file.
    auto log = device_request_log();
    // One installer start for each of the four runs. The path is quoted in the request because the
    // file name contains spaces.
    ASSERT_EQ(log.size(), 4u);
    EXPECT_EQ(log[0].kind, DeviceRequest::Kind::PackageInstaller);
    EXPECT_EQ(log[0].detail, u"/noaskdest \"\\Windows\\AppMgr\\Install\\olza+ for QRV.CAB\"");
}

TEST_F(InstallWorker, ExistingFoldersAreNoFault) {
    serve({});
    // Only the parent folders exist beforehand, so the worker meets them when it prepares the
    // path, while the file name itself is free.
    fs::create_directories(package_on_device().parent_path());
    run();
    EXPECT_EQ(reports.last(), "stage 2");
}

TEST_F(InstallWorker, TransferFailures) {
    // The package's name is taken by a folder: the file cannot be created.
    serve({});
    // Creates a folder at the full package path, unlike the test above, which stops at its parent.
    fs::create_directories(package_on_device());
    run();
    EXPECT_EQ(reports.last(), "error 11 []");
    fs::remove(package_on_device());

    // The device's store fills up in the second chunk: the partial file is deleted.
    TearDown();
    // The first chunk of 65535 bytes fits below 100000; the second would reach 131070. That is why
    // the log shows 32 percent and then error 12.
    serve({.faults = {.fail_writes_after = 100000}});
    reports = {};
    run(200000);
    EXPECT_EQ(reports.log, (std::vector<std::string>{"stage 0", "stage 1", "progress 0", "progress 0",
                                                     "progress 32", "error 12 []"}));
    EXPECT_FALSE(fs::exists(package_on_device()));
    // The installer must not be started on a package that did not arrive whole.
    EXPECT_TRUE(device_request_log().empty());
}

TEST_F(InstallWorker, RefusedInstallerStartIsReportedAndThePackageStays) {
    serve({.installer = false});
    run(70000);
    // The failed start comes after the whole transfer, so error 13 takes the place of stage 2 and
    // all 70000 bytes remain on the device.
    EXPECT_EQ(reports.last(), "error 13 []");
    EXPECT_FALSE(reports.has("stage 2"));
    EXPECT_EQ(slurp(package_on_device()).size(), 70000u);
}

TEST_F(InstallWorker, CancelDuringTheTransferDeletesThePartialFile) {
    serve({});
    // Signals from within the report for the first of four chunks, so the event is already set
    // when the worker carries on, and the outcome does not depend on timing.
    reports.on_progress = [&](int percent) {
        if (percent == 32)
            SetEvent(cancel);
    };
    run(200000);
    // A cancelled run just stops reporting: neither an error nor stage 2 follows.
    EXPECT_EQ(reports.log,
              (std::vector<std::string>{"stage 0", "stage 1", "progress 0", "progress 0", "progress 32"}));
    EXPECT_FALSE(fs::exists(package_on_device()));
    EXPECT_TRUE(device_request_log().empty());
}

} // namespace
