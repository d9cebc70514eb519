// The choice of the instrument library by the collector's serial ports: the second library
// when both "COM1:" and "COM2:" open, else the first. Ports are pty pairs named through
// OLZA_COM1 and OLZA_COM2; a port that is not configured does not open.

#include "libs/tslink/tests/proxy_fixture.h"

#include "platform/core/handles.h"
#include "platform/files/file_api.h"
#include "platform/testkit/pty_pair.h"

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <initializer_list>
#include <memory>
#include <optional>
#include <string>

namespace tslink_test {
namespace {

using Pty = olza::testkit::PtyPair;

HANDLE open_port(LPCWSTR name) {
    return CreateFile(name, GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
}

struct Row {
    const char* what;
    bool com1;        // COM1 configured
    bool com2;        // COM2 configured
    bool com1_busy;   // someone else holds COM1 open
    bool second;      // the second library is expected
    int free_at_init; // ports the bound library could open itself during its TSLINKInit
};

const Row k_rows[] = {
    {"no port configured", false, false, false, false, 0},
    {"only COM1", true, false, false, false, 1},
    {"only COM2", false, true, false, false, 1},
    {"both ports", true, true, false, true, 2},
    {"both configured, COM1 in use", true, true, true, false, 1},
};

using PortChoice = ProxyTest;

TEST_F(PortChoice, BothPortsChooseTheSecondLibraryAnythingElseTheFirst) {
    for (const Row& row : k_rows) {
        SCOPED_TRACE(row.what);
        Pty pty1, pty2;
        unset_port_variables();
        if (row.com1)
            setenv("OLZA_COM1", pty1.near_end().c_str(), 1);
        if (row.com2)
            setenv("OLZA_COM2", pty2.near_end().c_str(), 1);
        HANDLE busy = INVALID_HANDLE_VALUE;
        if (row.com1_busy) {
            busy = open_port(u"COM1:");
            ASSERT_NE(busy, INVALID_HANDLE_VALUE);
        }

        ASSERT_EQ(TSLINKInit(some_window()), k_fake_int_result);
        const WCHAR* chosen = row.second ? k_fake_a : k_fake_t;
        const WCHAR* other = row.second ? k_fake_t : k_fake_a;
        EXPECT_TRUE(is_loaded(chosen));
        EXPECT_FALSE(is_loaded(other));
        // The probe has closed the ports before the library was loaded: its own TSLINKInit
        // could open every configured port that nobody else holds.
        EXPECT_EQ(Fake(chosen).ports_free_at_init(), row.free_at_init);

        if (busy != INVALID_HANDLE_VALUE)
            CloseHandle(busy);
        olza_tslink_unload_for_tests();
    }
    EXPECT_TRUE(m_boxes.empty()) << "a library that loads is not reported";
}

TEST_F(PortChoice, BothPortsChooseTheSecondLibraryEvenWhenItCannotBeLoaded) {
    Pty pty1, pty2;
    setenv("OLZA_COM1", pty1.near_end().c_str(), 1);
    setenv("OLZA_COM2", pty2.near_end().c_str(), 1);
    use_libraries(k_fake_t, k_missing);
    EXPECT_EQ(TSLINKInit(some_window()), -1);
    EXPECT_FALSE(is_loaded(k_fake_t));
    // The instrument will never connect: the surveyor is told, with the ports that chose it.
    EXPECT_EQ(m_boxes,
              std::vector<std::u16string>{
                  u"エラー|機器ライブラリ tslinkfakeMissing を読み込めないため、機器と接続できません。\n"
                  u"（COM1とCOM2がどちらも開けるときに使うライブラリです。GNSS受信機などのポートの設定を確認"
                  u"してください。）"});
}

TEST_F(PortChoice, ThePortsAreFreeAgainAfterInit) {
    Pty pty1, pty2;
    setenv("OLZA_COM1", pty1.near_end().c_str(), 1);
    setenv("OLZA_COM2", pty2.near_end().c_str(), 1);
    ASSERT_EQ(TSLINKInit(some_window()), k_fake_int_result);
    for (LPCWSTR name : {u"COM1:", u"COM2:"}) {
        HANDLE port = open_port(name);
        EXPECT_NE(port, INVALID_HANDLE_VALUE);
        if (port != INVALID_HANDLE_VALUE)
            CloseHandle(port);
    }
}

} // namespace
} // namespace tslink_test
