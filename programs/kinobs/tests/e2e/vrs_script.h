#pragma once
// The script lines of a VRS観測 run in the real olza from start-up to the observation screen: the
// menu, 通話接続 to the caster, 仮想基準点算出 with the antenna at 1.565 m. Shots "<prefix>menu.png",
// "<prefix>connected.png" and "<prefix>virtual.png" mark the way.

#include "shell/tests/e2e/scripted_olza.h"

#include <string>

namespace olza::kinobs::test {

inline std::string vrs_to_observation(const std::string& prefix) {
    return shell::test::olza_start_up("VRS観測") + "tap-id 1003\nwait-enabled 観測開始 60000\nshot " +
           prefix +
           "menu.png\n"
           // 通話接続 (its id is the receiver icon's too): the question, the wait, the answer; a
           // while on the menu, where no correction link is set up and the caster's stream is held.
           "tap-id 1004 beside 1010\nwait-for 配信サーバーに接続します。 10000\ntap-id 1007\n"
           "wait-for 配信サーバーに接続しました。 30000\nshot " +
           prefix +
           "connected.png\ntap-id 1006\nwait 3000\n"
           // 仮想基準点算出, antenna 1.565 m, straight to the observation screen, where the rover's
           // correction link is set up.
           "tap-id 1019\nkey UP\nkey ENTER\nshot " +
           prefix +
           "virtual.png\nwait 2000\ntap-id 1010\nwait-for-id 1041 10000\n"
           "tap-id 1041\ntype 1.565\nexpect-text 1041 1.565\n"
           "tap-id 1005 beside 1041\nwait-for-id 1089 10000\n";
}

} // namespace olza::kinobs::test
