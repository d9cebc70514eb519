/*
 * Runs the GNSS window against a scripted engine, under a plain popup that plays its caller. The
 * popup's window procedure files notifications in a static list, while the engine logs each
 * dispatched step and answers it from a table. SetUp has to run before open_window, because it
 * registers the caller's window class. Steps then go in as messages and run as the test clock
 * ticks.
 */
#include "libs/gnsslink/face/tests/face_fixture.h"

#include "libs/formkit/formkit_resource.h"
#include "platform/user/user.h"

namespace olza::gnss::face_test {

std::vector<int> FaceTest::notices;

namespace {
LRESULT caller_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == kNotifyMessage) {
        // A window procedure has no fixture instance to reach, hence the static list; only wparam
        // is kept.
        FaceTest::notices_for_test().push_back(static_cast<int>(wparam));
        return 0;
    }
    return DefWindowProc(hwnd, message, wparam, lparam);
}
} // namespace

int ScriptedEngine::dispatch_step(int step) {
    // Logged before the hook, so on_step already finds its step in the list; the result is looked
    // up after it, so the hook can still set one.
    ran.push_back(step);
    if (on_step)
        on_step(step);
    auto it = results.find(step);
    return it == results.end() ? 0 : it->second;
}

void FillReadyReceiver(FaceData& d) {
    d.port_open = true;
    d.link_up = true;
    d.model = u"VX30-R";
    d.serial = u"0214-7781";
    d.version = u"312";
    d.model_byte = 7;
    d.options.assign(60, 0);
    d.options[46] = 0x88;
    d.options[50] = 0x04;
    d.options[25] = 0x06;
    d.options[12] = 2;
    d.extended_options.assign(20, 0);
    d.extended_options[19] = 1;
    d.memory_kb = 4096;
    d.memory_used_percent = 25;
    d.elevation_mask = 15;
    d.battery = u"76";
    d.first_count = 7;
    d.second_count = 4;
    d.antenna_type = 97;
    d.antenna_height = 1.565f;
    d.status_line1 = u"PDOP=1.8\nRTK=FIX";
    d.status_line2 = u"H=0.015m V=0.025m\nRTK=FIX";
    d.satellites = {Satellite(5, kGps, 5, 40, 62, 48.1, 41.0), Satellite(12, kGps, 12, 130, 35),
                    Satellite(15, kGps, 15, 250, 20, 39.5, 30.2),
                    Satellite(54, kGlonass, 3, 300, 48, 44.0, 38.0)};
}

SatelliteRecord Satellite(int id, int system, int number, int azimuth, int elevation, double l1, double l2) {
    SatelliteRecord r;
    r.id = id;
    r.system = system;
    r.number = number;
    r.azimuth = azimuth;
    r.elevation = elevation;
    r.signal = {l1, l2, 0, 0};
    r.flag = 1;
    return r;
}

void FaceTest::answer_box(int button, std::u16string* text, std::u16string* caption) {
    // The lambda copies the pointers, so the strings they point to must live until the box opens.
    // Call this before the action that opens the box.
    testkit::on_next_modal([=](HWND box) {
        if (text != nullptr)
            *text = flat(testkit::text_of(testkit::find_control(box, IDC_TMB_TEXT)));
        if (caption != nullptr)
            *caption = testkit::text_of(box);
        // Tapped last, since the tap may close the box and its texts could not be read afterwards.
        testkit::tap(testkit::find_control(box, button));
    });
}

void FaceTest::SetUp() {
    ScreenTest::SetUp();
    notices.clear();
    SavedPlotOptions() = PlotOptions{};
    // A window class stays registered for the whole process, so later tests must not register it
    // again.
    static bool registered = false;
    if (!registered) {
        WNDCLASS wc{};
        wc.lpfnWndProc = caller_proc;
        wc.lpszClassName = u"GnssFaceCaller";
        wc.hbrBackground = reinterpret_cast<HBRUSH>(GetStockObject(LTGRAY_BRUSH));
        RegisterClass(&wc);
        registered = true;
    }
}

void FaceTest::TearDown() {
    // Goes before the caller it was created under, because destroying a parent window destroys its
    // children too.
    window.reset();
    if (caller != nullptr)
        DestroyWindow(caller);
    caller = nullptr;
    ScreenTest::TearDown();
}

void FaceTest::open_window(int port_number, int engine_mode) {
    engine.data.port_number = port_number;
    engine.data.engine_mode = engine_mode;
    // The caller's screen covers the work area, as a program's frame does.
    RECT work{};
    SystemParametersInfo(SPI_GETWORKAREA, 0, &work, 0);
    caller =
        CreateWindowEx(0, u"GnssFaceCaller", u"観測", WS_POPUP | WS_VISIBLE, work.left, work.top,
                       work.right - work.left, work.bottom - work.top, nullptr, nullptr, nullptr, nullptr);
    window = std::make_unique<GnssWindow>(engine);
    CWnd* parent = CWnd::FromHandle(caller);
    // A failed assertion leaves only this function; TearDown still destroys the caller.
    ASSERT_TRUE(window->CreateWindowUnder(parent, kNotifyMessage));
    testkit::pump();
}

void FaceTest::run_steps(std::initializer_list<int> steps) {
    for (int step : steps) {
        // The step sits in the low byte under a 1: step 64 is sent as 320.
        SendMessage(window->GetSafeHwnd(), kStepMessage, 1 * 256 + step, 0);
        const size_t before = engine.ran.size();
        // Ends when another step has run, or after 20 ticks so that a stuck queue cannot hang the
        // test.
        for (int i = 0; i < 20 && engine.ran.size() == before; ++i)
            tick();
    }
    // Whatever the steps queued themselves has run too.
    for (int i = 0; i < 20 && !window->Runner().queues().empty(); ++i)
        tick();
}

} // namespace olza::gnss::face_test
