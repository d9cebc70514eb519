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
    libs/pointstore/work_nodes.cpp # redefinition of bool olza::pointstore::{anonymous}::valid_slot(int)
    libs/prefstore/system_settings.cpp # redefinition of LONG {anonymous}::open_or_create(int, std::u16string_view, olza::jkn::RegKey&)
    libs/prefstore/tests/phone_book_test.cpp # redefinition of constexpr const std::u16string_view olza::jkn::test::{anonymous}::kFile
    libs/prefstore/tests/registry_tree_test.cpp # redefinition of constexpr const std::u16string_view olza::jkn::test::{anonymous}::kCommon
    libs/tslinkT/core/ts_core.cpp # conflicting declaration std::atomic<TsCore*> {anonymous}::g_current
    libs/tslinkT/statusbar/connect.cpp # redefinition of bool {anonymous}::failed(int32_t)
    libs/tslinkT/statusbar/status_actions.cpp # expected unqualified-id before numeric constant
    libs/tslinkT/statusbar/value_math.cpp # redefinition of std::u16string {anonymous}::widen(const char*)
    libs/tslinkT/tests/screens/video_screen_test.cpp # redefinition of constexpr const double tscore_test::{anonymous}::k_pi
    libs/tslinkT/tests/statusbar/control_screen_test.cpp # redefinition of constexpr const UINT tsbar_test::{anonymous}::kInstScreen
    libs/tslinkT/tests/statusbar/settings_requests_test.cpp # redefinition of constexpr const UINT tsbar_test::{anonymous}::kInstScreen
    outside/mathkit/tests/lines_test.cpp # redefinition of constexpr const double {anonymous}::kPi
    outside/resultwin/tests/view3d_test.cpp # redefinition of constexpr const COLORREF {anonymous}::kStation
    platform/device/tests/sip_host_test.cpp # redefinition of LRESULT olza::test::{anonymous}::plain_proc(HWND, UINT, WPARAM, LPARAM)
    platform/files/registry.cpp # template argument 1 is invalid
    platform/gdi/tests/fast_paths_test.cpp # using typedef-name using Info = struct olza::test::DibInfo after struct
    platform/mfc/tests/image_list_test.cpp # redefinition of constexpr const COLORREF olza::test::{anonymous}::kRed
    platform/mfc/tests/window_dc_test.cpp # redefinition of constexpr const COLORREF olza::test::{anonymous}::kRed
    platform/user/commctrl/tab.cpp # conflicting declaration using Slot = class olza::StateSlot<olza::commctrl::{anonymous}::Tab>
    platform/user/commctrl/trackbar.cpp # conflicting declaration using Slot = class olza::StateSlot<olza::commctrl::{anonymous}::Trackbar>
    platform/user/commctrl/updown.cpp # conflicting declaration using Slot = class olza::StateSlot<olza::commctrl::{anonymous}::UpDown>
    platform/user/controls/combobox.cpp # conflicting declaration using Slot = class olza::StateSlot<olza::controls::{anonymous}::Combo>
    platform/user/controls/edit.cpp # conflicting declaration using Slot = class olza::StateSlot<olza::controls::Edit>
    platform/user/controls/scrollbar.cpp # conflicting declaration using Slot = class olza::StateSlot<olza::controls::{anonymous}::ScrollBar>
    platform/user/controls/static.cpp # conflicting declaration using Slot = class olza::StateSlot<olza::controls::{anonymous}::Static>
    platform/user/rc/tests/templates_test.cpp # redefinition of constexpr const DWORD olza::test::{anonymous}::child
    plugins/Plot/input_plot_dialog.cpp # redefinition of constexpr const int olza::plot::{anonymous}::kNameBuffer
    plugins/Plot/survey_plot_dialog.cpp # redefinition of constexpr const int olza::plot::{anonymous}::kNoInt
    plugins/Plot/tests/move_point_test.cpp # redefinition of constexpr const double olza::plot::testing::{anonymous}::kMm
    plugins/satplot/known_point_form.cpp # redefinition of olza::satplot::Geodesy olza::satplot::{anonymous}::geodesy()
    programs/Ageing/run_steps.cpp # redefinition of constexpr const UINT_PTR olza::ageing::{anonymous}::kTimer
    programs/coordgrab/setup_screen.cpp # redefinition of constexpr const double olza::coordgrab::{anonymous}::kNone
    programs/crosscalc/result_layout.cpp # redefinition of template<long unsigned int N> std::u16string olza::crosscalc::{anonymous}::NameOf(const char16
    programs/crosscalc/tests/e2e/recalc_e2e_test.cpp # reference to a name is ambiguous (a helper of stored_calcs.h and one of an earlier source)
    programs/crosscalc/tests/e2e/surveyor_e2e_test.cpp # redefinition of constexpr const char16_t* const olza::crosscalc::{anonymous}::kTitle
    programs/fixobs/benchmark_screen.cpp # redefinition of constexpr const double olza::fixobs::{anonymous}::kNone
    programs/fixobs/entry_screen.cpp # redefinition of constexpr const double olza::fixobs::{anonymous}::kNone
    programs/fixobs/face_screen.cpp # redefinition of constexpr const double olza::fixobs::{anonymous}::kNone
    programs/fixobs/tests/auto_screen_test.cpp # redefinition of constexpr const double olza::fixobs::{anonymous}::kDeg
    programs/kinobs/obs_screen.cpp # redefinition of constexpr const int olza::kinobs::{anonymous}::kNoValue
    programs/kinobs/tests/baseline_check_test.cpp # redefinition of const olza::gnsscommon::GeoSetting olza::kinobs::{anonymous}::kGeo
    programs/kinobs/vrp_register_dialog.cpp # redefinition of constexpr const int olza::kinobs::{anonymous}::kNoValue
    programs/planesend/std_plane_writer.cpp # namespace olza::planesend::<unnamed>::rec = olza::records::olza::records::plane; conflicts with a previous dec
    programs/planesend/std_setup_writer.cpp # conflicting declaration olza::planesend::{anonymous}::SetupWriter olza::planesend::{anonymous}::g_w
    programs/planesend/std_spur_writer.cpp # conflicting declaration olza::planesend::{anonymous}::SpurWriter olza::planesend::{anonymous}::g_w
    programs/planesend/std_tenken_writer.cpp # kHead conflicts with a previous declaration
    programs/profobs/stations.cpp # redefinition of std::u16string olza::profobs::{anonymous}::Widen(const std::string&)
    programs/profobs/tests/e2e/profile_day_test.cpp # kBm1 redeclared as different kind of entity
    programs/refstation/tests/result_file_test.cpp # olza::refstation::{anonymous}::Row olza::refstation::{anonymous}::Bytes(const olza::refstation::ResultRow&) re
    programs/restorer/bench/file_bench.cpp # redefinition of class {anonymous}::Quiet
    programs/restorer/file_list_screen.cpp # redefinition of constexpr const UINT_PTR olza::restorer::{anonymous}::kFillTimer
    programs/restorer/prof_writer.cpp # redefinition of constexpr const int olza::restorer::{anonymous}::kHeader
    programs/restorer/recovery_dialog.cpp # redefinition of const char16_t* olza::restorer::{anonymous}::caption_of(int)
    programs/restorer/tests/file_bound_reader_test.cpp # redefinition of void olza::restorer::test::{anonymous}::Append(std::vector<std::__cxx11::basic_string<char> >&
    programs/routecalc/calc_ip.cpp # redefinition of std::u16string olza::routecalc::{anonymous}::TrimRight(std::u16string)
    programs/routecalc/yoso_elem.cpp # redefinition of constexpr const char16_t* const olza::routecalc::{anonymous}::kKinds []
    programs/stake-common/stake_guide_dialog.cpp # redefinition of constexpr const UINT olza::stake::{anonymous}::kEvent
    programs/stake-common/stake_height_dialog.cpp # redefinition of constexpr const UINT olza::stake::{anonymous}::kEvent
    programs/stake-common/stake_setup_actions.cpp # redefinition of constexpr const int olza::stake::{anonymous}::kNone
    programs/stake-common/stake_turn_dialog.cpp # redefinition of constexpr const UINT olza::stake::{anonymous}::kEvent
    programs/stakerun/select_screen.cpp # redefinition of constexpr const int olza::stakerun::{anonymous}::kNone
    programs/stakerun/setup_screen.cpp # redefinition of constexpr const int olza::stakerun::{anonymous}::kNone
    programs/stakerun/stake_overlay.cpp # redefinition of constexpr const double olza::stakerun::{anonymous}::kPi
    programs/stakerun/tests/guide_screen_test.cpp # redefinition of constexpr const COLORREF olza::stakerun::{anonymous}::kBlue
    programs/stationcalc/known_point_screen.cpp # redefinition of constexpr const double olza::stationcalc::{anonymous}::kNone
    programs/stationcalc/search_dialog.cpp # redefinition of constexpr const int olza::stationcalc::{anonymous}::kPadding
    programs/tableobs/figure_list.cpp # redefinition of constexpr const olza::tableobs::ListColumn olza::tableobs::{anonymous}::kColumns []
    programs/tableobs/point_list.cpp # redefinition of constexpr const olza::tableobs::ListColumn olza::tableobs::{anonymous}::kColumns []
    programs/xsecobs/tests/e2e/day_test.cpp # redefinition of constexpr const double olza::xsecobs::{anonymous}::kHeight
    shell/tstab/extlink/link_reports.cpp # redefinition of constexpr const int olza::tstab::extlink::{anonymous}::kPlain
    shell/tstab/extlink/robo_commands.cpp # redefinition of constexpr const double olza::tstab::extlink::{anonymous}::kTenths
    shell/tstab/functions/ofs_calc.cpp # redefinition of constexpr const NCogoPoint olza::tstab::{anonymous}::kOrigin
    shell/tstab/functions/rem_dialog.cpp # redefinition of constexpr const double olza::tstab::{anonymous}::kLowest
    shell/tstab/functions/tests/local_calc_test.cpp # redefinition of constexpr const int olza::tstab::test::{anonymous}::kLevel
    shell/tstab/functions/xfm_obs_dialog.cpp # redefinition of constexpr const double olza::tstab::{anonymous}::kLowest
    sim/gnss/zbex_responder.cpp # redefinition of constexpr const uint8_t gnsssim::{anonymous}::kEtx
    sim/instrument/instrument_telescope.cpp # redefinition of constexpr const double tssim::{anonymous}::k_count
    sim/instrument/render.cpp # redefinition of int tssim::{anonymous}::code_width(int)
    sim/instrument/tests/world_test.cpp # reference to kTwoPi is ambiguous
    sim/pcpeer/tests/coords_test.cpp # redefinition of struct {anonymous}::Wire
    utilities/setupedit/tests/geodetic_test.cpp # redefinition of bool olza::setupedit::{anonymous}::StillOpen(HWND)
    utilities/setupedit/tests/gnss_test.cpp # redefinition of void olza::setupedit::{anonymous}::TapTab(HWND, int, int)
    utilities/setupedit/tests/vrs_test.cpp # redefinition of bool olza::setupedit::{anonymous}::StillOpen(HWND)
)
