# Sources that are compiled on their own, outside the unity batches (cmake/olza_unity.cmake),
# each for a file-local name (or macro, or using-directive) that an earlier source of its
# target also has: giving the two one home or distinct names lets it join its batch again.
# scripts/unity-alone finds them.
set(OLZA_UNITY_ALONE
    libs/geopane/store/points.cpp # kId conflicts with a previous declaration
    libs/geopane/store/polylines.cpp # kRow conflicts with a previous declaration
    libs/geopane/window/map_win_api.cpp # redefinition of geopane::MapWnd* geopane::{anonymous}::wnd()
    libs/geopane/window/picking.cpp # redefinition of int32_t geopane::{anonymous}::kind_of(int32_t)
    libs/pointstore/tests/screens/field_book_screens_test.cpp # redefinition of bool pointstore_screens::{anonymous}::ended(HWND)
    libs/tslinkT/core/ts_core.cpp # conflicting declaration std::atomic<TsCore*> {anonymous}::g_current
    libs/tslinkT/statusbar/connect.cpp # redefinition of bool {anonymous}::failed(int32_t)
    libs/tslinkT/statusbar/status_actions.cpp # expected unqualified-id before numeric constant
    libs/tslinkT/statusbar/value_math.cpp # redefinition of std::u16string {anonymous}::widen(const char*)
    outside/resultwin/tests/view3d_test.cpp # redefinition of constexpr const COLORREF {anonymous}::kStation
    platform/device/tests/sip_host_test.cpp # redefinition of LRESULT olza::test::{anonymous}::plain_proc(HWND, UINT, WPARAM, LPARAM)
    platform/files/registry.cpp # template argument 1 is invalid
    platform/mfc/tests/image_list_test.cpp # redefinition of constexpr const COLORREF olza::test::{anonymous}::kRed
    platform/user/commctrl/tab.cpp # conflicting declaration using Slot = class olza::StateSlot<olza::commctrl::{anonymous}::Tab>
    platform/user/commctrl/trackbar.cpp # conflicting declaration using Slot = class olza::StateSlot<olza::commctrl::{anonymous}::Trackbar>
    platform/user/commctrl/updown.cpp # conflicting declaration using Slot = class olza::StateSlot<olza::commctrl::{anonymous}::UpDown>
    platform/user/controls/combobox.cpp # conflicting declaration using Slot = class olza::StateSlot<olza::controls::{anonymous}::Combo>
    platform/user/controls/edit.cpp # conflicting declaration using Slot = class olza::StateSlot<olza::controls::Edit>
    platform/user/controls/scrollbar.cpp # conflicting declaration using Slot = class olza::StateSlot<olza::controls::{anonymous}::ScrollBar>
    platform/user/controls/static.cpp # conflicting declaration using Slot = class olza::StateSlot<olza::controls::{anonymous}::Static>
    platform/user/rc/tests/templates_test.cpp # redefinition of constexpr const DWORD olza::test::{anonymous}::child
    programs/crosscalc/tests/e2e/recalc_e2e_test.cpp # reference to a name is ambiguous (a helper of stored_calcs.h and one of an earlier source)
    programs/planesend/std_plane_writer.cpp # namespace olza::planesend::<unnamed>::rec = olza::records::olza::records::plane; conflicts with a previous dec
    programs/planesend/std_setup_writer.cpp # conflicting declaration olza::planesend::{anonymous}::SetupWriter olza::planesend::{anonymous}::g_w
    programs/planesend/std_spur_writer.cpp # conflicting declaration olza::planesend::{anonymous}::SpurWriter olza::planesend::{anonymous}::g_w
    programs/planesend/std_tenken_writer.cpp # kHead conflicts with a previous declaration
    programs/profobs/tests/e2e/profile_day_test.cpp # kBm1 redeclared as different kind of entity
    programs/refstation/tests/result_file_test.cpp # olza::refstation::{anonymous}::Row olza::refstation::{anonymous}::Bytes(const olza::refstation::ResultRow&) re
    programs/xsecobs/tests/e2e/day_test.cpp # redefinition of constexpr const double olza::xsecobs::{anonymous}::kHeight
    shell/tstab/extlink/robo_commands.cpp # redefinition of constexpr const long olza::tstab::extlink::{anonymous}::kMaxCount
)
