// The input panel's state: showing and hiding, the lock, the rectangles, the input methods
// found in the registry, and a device without any.

#include "platform/device/sip.h"

#include "platform/core/errors.h"
#include "platform/device/sip_host.h"
#include "platform/device/sip_testing.h"
#include "platform/files/registry.h"
#include "platform/testkit/device_test.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace olza::test {
namespace {

// The numeric panel's class as its installer writes it.
constexpr CLSID kNumPad = {0x965B0B85, 0xC998, 0x11d4, {0x82, 0x66, 0x00, 0xA0, 0x24, 0xF0, 0x92, 0xAF}};
constexpr CLSID kRoman = {0x6A716420, 0x047C, 0x4cc0, {0xB8, 0xC0, 0x59, 0x97, 0x10, 0x7F, 0x7A, 0x22}};
// The last eight bytes show how a class id is written as text: the first two form the fourth group
// and the other six the fifth, so this one ends in 0102-030405060708.
constexpr CLSID kOther = {0x12345678, 0x1234, 0x5678, {1, 2, 3, 4, 5, 6, 7, 8}};

// Creates the key together with parents that do not exist yet, so writing a subkey first also
// makes its class key, without a default value. A failed ASSERT leaves only this helper, not the
// test that called it.
void write_default(const std::u16string& key, const std::u16string& text) {
    HKEY k = nullptr;
    ASSERT_EQ(RegCreateKeyEx(HKEY_CLASSES_ROOT, key.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &k, nullptr),
              ERROR_SUCCESS);
    // The size is in bytes and includes the terminator: the text "1" is stored as (1 + 1) * 2 = 4
    // bytes.
    EXPECT_EQ(RegSetValueEx(k, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                            static_cast<DWORD>((text.size() + 1) * 2)),
              ERROR_SUCCESS);
    RegCloseKey(k);
}

// Gives nullopt for a missing key, a missing default value, a value that is not a string or one
// longer than the buffer, which keeps those apart from a text that is there but empty.
std::optional<std::u16string> read_default(const std::u16string& key) {
    HKEY k = nullptr;
    if (RegOpenKeyEx(HKEY_CLASSES_ROOT, key.c_str(), 0, KEY_READ, &k) != ERROR_SUCCESS)
        return std::nullopt;
    char16_t buffer[300]{};
    DWORD size = sizeof(buffer);
    DWORD type = 0;
    LONG rc = RegQueryValueEx(k, nullptr, nullptr, &type, reinterpret_cast<BYTE*>(buffer), &size);
    // Closed before the result is looked at, so neither way out leaves the key open.
    RegCloseKey(k);
    if (rc != ERROR_SUCCESS || type != REG_SZ)
        return std::nullopt;
    return std::u16string(buffer);
}

struct Listed {
    std::u16string name;
    CLSID clsid;
};

// The enumeration callback receives only the record and no pointer of the caller's, so the list
// and the limit reach it through these two globals. They hold for one walk at a time, and the
// pointer is null outside enumerate().
std::vector<Listed>* g_listed = nullptr;
int g_stop_after = 0;

// Answers 1 to go on and 0 to end the walk. The entry is stored before the limit is tested, so
// with a limit of 1 the first method is kept and the walk stops there.
int collect(IMENUMINFO* info) {
    g_listed->push_back({info->szName, info->clsid});
    return static_cast<int>(g_listed->size()) < g_stop_after ? 1 : 0;
}

// Runs one walk and returns what it listed. The optional count is SipEnumIM's own result, which
// lets a test compare the calls reported with the entries received.
std::vector<Listed> enumerate(int* calls = nullptr, int stop_after = 1000) {
    std::vector<Listed> listed;
    g_listed = &listed;
    g_stop_after = stop_after;
    int n = SipEnumIM(collect);
    if (calls)
        *calls = n;
    // The list is a local, so the global must not go on pointing at it after the return.
    g_listed = nullptr;
    return listed;
}

std::vector<std::u16string> names(const std::vector<Listed>& listed) {
    std::vector<std::u16string> out;
    for (const Listed& l : listed)
        out.push_back(l.name);
    return out;
}

SIPINFO info_now() {
    SIPINFO info{};
    info.cbSize = sizeof(info);
    EXPECT_TRUE(SipGetInfo(&info));
    return info;
}

// Loads nothing and draws nothing. It hands out a work area the test can alter, counts how often
// it is told of a change, and answers with a result the test picks, so failed loads can be played
// through without a library.
class FakeHost : public SipHost {
public:
    RECT work{0, 0, 480, 600};
    int changes = 0;
    HRESULT result = S_OK; // what loading the methods gives
    RECT work_area() override { return work; }
    HRESULT changed() override {
        ++changes;
        return result;
    }
};

// One method, listed and choosable (no host loads it here).
void install_keyboard() {
    // The list is empty, but with the second argument left at its default the keyboard is
    // registered all the same. Passing false would leave the device without a method.
    ASSERT_TRUE(sip_install_input_methods({}));
}

// Runs the panel's state without windows or a real host. A test that needs a host sets a FakeHost
// itself, and the state is reset before and after, so nothing passes from one test to the next.
class SipTest : public testkit::DeviceTest {
protected:
    void SetUp() override {
        DeviceTest::SetUp();
        sip_reset_for_tests();
    }
    void TearDown() override {
        // The hosts are locals of the test bodies and already gone at this point. The pointer has
        // to be cleared before the reset, which could otherwise call through it.
        sip_set_host(nullptr);
        sip_reset_for_tests();
        DeviceTest::TearDown();
    }
};

TEST_F(SipTest, ShowAndHideThroughEveryCall) {
    install_keyboard();
    EXPECT_FALSE(sip_is_shown());
    EXPECT_EQ(info_now().fdwFlags, SIPF_DOCKED);

    EXPECT_TRUE(SipShowIM(SIPF_ON));
    EXPECT_TRUE(sip_is_shown());
    EXPECT_EQ(info_now().fdwFlags, SIPF_DOCKED | SIPF_ON);
    EXPECT_TRUE(SipShowIM(SIPF_ON)) << "showing a shown panel is no error";

    // The record is read, altered and written back, so the flags the test does not mean to change
    // keep their values.
    SIPINFO info = info_now();
    info.fdwFlags &= ~SIPF_ON;
    EXPECT_TRUE(SipSetInfo(&info));
    EXPECT_FALSE(sip_is_shown());

    // The toggle the suite's fields do: read, flip SIPF_ON, write back.
    info = info_now();
    // Turns SIPF_DOCKED into SIPF_DOCKED | SIPF_ON, since the panel was hidden just before.
    info.fdwFlags ^= SIPF_ON;
    EXPECT_TRUE(SipSetInfo(&info));
    EXPECT_TRUE(sip_is_shown());
    EXPECT_TRUE(SipShowIM(SIPF_OFF));
    EXPECT_FALSE(sip_is_shown());
}

TEST_F(SipTest, BadArgumentsFailWithoutChange) {
    SIPINFO wrong_size{};
    // Four bytes short of the real record, with SIPF_ON set, so a call that overlooked the size
    // would be asking for the panel to show.
    wrong_size.cbSize = sizeof(SIPINFO) - 4;
    wrong_size.fdwFlags = SIPF_ON;
    struct Case {
        const char* what;
        BOOL (*call)(SIPINFO*);
    };
    const Case cases[] = {
        {"SipGetInfo null", [](SIPINFO*) { return SipGetInfo(nullptr); }},
        {"SipSetInfo null", [](SIPINFO*) { return SipSetInfo(nullptr); }},
        {"SipGetInfo size", [](SIPINFO* i) { return SipGetInfo(i); }},
        {"SipSetInfo size", [](SIPINFO* i) { return SipSetInfo(i); }},
        {"SipShowIM flags", [](SIPINFO*) { return SipShowIM(SIPF_ON | SIPF_LOCKED); }},
        {"SipShowIM docked", [](SIPINFO*) { return SipShowIM(SIPF_DOCKED); }},
        {"SipGetCurrentIM null", [](SIPINFO*) { return SipGetCurrentIM(nullptr); }},
        {"SipSetCurrentIM null", [](SIPINFO*) { return SipSetCurrentIM(nullptr); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetLastError(0);
        EXPECT_FALSE(c.call(&wrong_size));
        // No method is installed here, yet the error is about the argument and not
        // ERROR_NOT_SUPPORTED: arguments are checked before the call asks whether there is a panel
        // at all.
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
        EXPECT_FALSE(sip_is_shown());
    }
}

TEST_F(SipTest, LockedPanelKeepsItsShownState) {
    install_keyboard();
    ASSERT_TRUE(SipShowIM(SIPF_ON));
    sip_set_locked(true);
    EXPECT_EQ(info_now().fdwFlags, SIPF_DOCKED | SIPF_ON | SIPF_LOCKED);

    SetLastError(0);
    EXPECT_FALSE(SipShowIM(SIPF_OFF));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    EXPECT_TRUE(sip_is_shown());
    EXPECT_TRUE(SipShowIM(SIPF_ON)) << "no change asked, nothing refused";

    // Flipping SIPF_ON while keeping the lock is refused and changes nothing.
    SIPINFO info = info_now();
    // Leaves SIPF_DOCKED | SIPF_LOCKED, a request to hide that keeps the lock. The refusal has to
    // leave both the shown state and the lock as they were.
    info.fdwFlags ^= SIPF_ON;
    SetLastError(0);
    EXPECT_FALSE(SipSetInfo(&info));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    EXPECT_TRUE(sip_is_shown());
    EXPECT_TRUE(sip_is_locked());

    // The method may still change: the lock is about being shown.
    CLSID keyboard = kKeyboardMethodClsid;
    EXPECT_TRUE(SipSetCurrentIM(&keyboard));

    // Clearing the lock unlocks and applies SIPF_ON in the same call.
    info = info_now();
    // Both bits go together. With only SIPF_ON cleared the request would be the one refused above.
    info.fdwFlags &= ~(SIPF_ON | SIPF_LOCKED);
    EXPECT_TRUE(SipSetInfo(&info));
    EXPECT_FALSE(sip_is_shown());
    EXPECT_FALSE(sip_is_locked());

    // Locking through SipSetInfo takes the new shown state with it.
    info.fdwFlags = SIPF_ON | SIPF_LOCKED;
    // The panel is unlocked when the call arrives, so the new lock does not stand in the way of
    // the show that comes with it. The hide after it is refused, which proves the lock took hold.
    EXPECT_TRUE(SipSetInfo(&info));
    EXPECT_TRUE(sip_is_shown());
    EXPECT_TRUE(sip_is_locked());
    EXPECT_FALSE(SipShowIM(SIPF_OFF));
}

TEST_F(SipTest, RectanglesFollowTheHostsWorkArea) {
    install_keyboard();
    SIPINFO info = info_now();
    EXPECT_EQ(info.rcSipRect.right - info.rcSipRect.left, 0) << "no host: no panel on the screen";
    EXPECT_EQ(info.rcVisibleDesktop.bottom, 0);

    // The work area is asked for again whenever the information is read, so altering host.work is
    // enough for the next info_now() to see it, with no notice given.
    FakeHost host;
    host.work = RECT{0, 0, 480, 614};
    sip_set_host(&host);
    info = info_now();
    EXPECT_EQ(info.rcSipRect.left, 0);
    // No method is loaded here that could give a size of its own, so the panel is kSipPanelHeight
    // high and as wide as the work area, resting on its bottom edge at 614.
    EXPECT_EQ(info.rcSipRect.top, 614 - kSipPanelHeight);
    EXPECT_EQ(info.rcSipRect.right, 480);
    EXPECT_EQ(info.rcSipRect.bottom, 614);
    EXPECT_EQ(info.rcVisibleDesktop.bottom, 614) << "hidden: the whole work area is visible";
    EXPECT_EQ(info.dwImDataSize, 0u);

    ASSERT_TRUE(SipShowIM(SIPF_ON));
    info = info_now();
    EXPECT_EQ(info.rcVisibleDesktop.top, 0);
    EXPECT_EQ(info.rcVisibleDesktop.right, 480);
    // Showing the panel moves only the visible desktop, which now ends where the panel begins. The
    // panel's own rectangle was already reported while it was hidden.
    EXPECT_EQ(info.rcVisibleDesktop.bottom, 614 - kSipPanelHeight);

    // A work area smaller than the panel: the panel covers it, never more.
    host.work = RECT{0, 0, 480, 50};
    // The top is held at 0 where 50 - kSipPanelHeight would lie above the work area, and nothing
    // of the desktop remains visible.
    info = info_now();
    EXPECT_EQ(info.rcSipRect.top, 0);
    EXPECT_EQ(info.rcVisibleDesktop.bottom, 0);
}

TEST_F(SipTest, HostHearsOfChangesOnly) {
    install_keyboard();
    FakeHost host;
    // Set after the keyboard is installed, so the installation is not counted and the first change
    // the host hears of is the show.
    sip_set_host(&host);
    CLSID keyboard = kKeyboardMethodClsid;
    struct Step {
        const char* what;
        bool (*act)();
        // The running total, not the number of changes made by the step. A step that changes
        // nothing repeats the total before it.
        int changes_after;
    };
    // An act returns true when the call went as the step expects, so the refused hide is true on
    // failure. Showing twice and being refused add nothing, which gives 1, 1, 2, 2, 3, 4.
    const Step steps[] = {
        {"show", [] { return SipShowIM(SIPF_ON) != 0; }, 1},
        {"show again", [] { return SipShowIM(SIPF_ON) != 0; }, 1},
        {"lock", [] { return sip_set_locked(true), true; }, 2},
        {"refused hide", [] { return SipShowIM(SIPF_OFF) == 0; }, 2},
        {"unlock", [] { return sip_set_locked(false), true; }, 3},
        {"hide", [] { return SipShowIM(SIPF_OFF) != 0; }, 4},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        EXPECT_TRUE(s.act());
        EXPECT_EQ(host.changes, s.changes_after);
    }
    EXPECT_TRUE(SipSetCurrentIM(&keyboard));
    EXPECT_EQ(host.changes, 4) << "already current";
}

TEST_F(SipTest, WithoutMethodsThereIsNoPanel) {
    // A host is present here, so the missing panel below is due to the missing methods alone. Its
    // work area of 480 by 600 is then reported as wholly visible.
    FakeHost host;
    sip_set_host(&host);
    int calls = 0;
    EXPECT_EQ(enumerate(&calls).size(), 0u);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(SipEnumIM(nullptr), 0);
    CLSID current{};
    SetLastError(0);
    EXPECT_FALSE(SipGetCurrentIM(&current));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
    EXPECT_FALSE(sip_snapshot().has_method);

    // Off and not docked, nothing covered, and nothing to show or hide.
    SIPINFO info = info_now();
    EXPECT_EQ(info.fdwFlags, 0u);
    EXPECT_EQ(info.rcSipRect.right - info.rcSipRect.left, 0);
    EXPECT_EQ(info.rcSipRect.bottom - info.rcSipRect.top, 0);
    EXPECT_EQ(info.rcVisibleDesktop.bottom, 600);
    EXPECT_EQ(info.rcVisibleDesktop.right, 480);
    for (DWORD flags : {SIPF_ON, SIPF_OFF}) {
        SCOPED_TRACE(flags);
        SetLastError(0);
        EXPECT_FALSE(SipShowIM(flags));
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_SUPPORTED));
    }
    info.fdwFlags = SIPF_ON;
    EXPECT_FALSE(SipSetInfo(&info));
    EXPECT_FALSE(sip_is_shown());
    // None of the refused calls reached the host: they fail before anything changes.
    EXPECT_EQ(host.changes, 0);

    // The stand-in keyboard registered: listed, current, and the panel can go on.
    install_keyboard();
    EXPECT_EQ(names(enumerate()), (std::vector<std::u16string>{u"Keyboard"}));
    ASSERT_TRUE(SipGetCurrentIM(&current));
    EXPECT_TRUE(current == kKeyboardMethodClsid);
    EXPECT_EQ(sip_snapshot().method_name, u"Keyboard");
    EXPECT_TRUE(SipShowIM(SIPF_ON));
    EXPECT_EQ(info_now().fdwFlags, SIPF_ON | SIPF_DOCKED);

    // Uninstalled while shown: off again.
    ASSERT_TRUE(sip_install_input_methods({}, false));
    EXPECT_FALSE(sip_is_shown());
    // The docked flag goes with the last method, where a panel that is merely hidden would keep
    // it.
    EXPECT_EQ(info_now().fdwFlags, 0u);
}

TEST_F(SipTest, APanelTheHostCannotLoadStaysOff) {
    install_keyboard();
    FakeHost host;
    host.result = REGDB_E_CLASSNOTREG;
    sip_set_host(&host);
    SetLastError(0);
    EXPECT_FALSE(SipShowIM(SIPF_ON));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(REGDB_E_CLASSNOTREG));
    EXPECT_FALSE(sip_is_shown());
    // The shown state is set first and the host told, its failure then takes the state back and
    // the host is told again. The caller still gets the load's own error code from the first
    // notice.
    EXPECT_EQ(host.changes, 2) << "told of the show, then of the shown state dropped";
    // The host would still answer with a failure here, but the panel is already off, so nothing
    // changes and it is not asked.
    EXPECT_TRUE(SipShowIM(SIPF_OFF)) << "hiding needs no method";

    // A host that loaded another method than the chosen one makes it current.
    host.result = S_OK;
    ASSERT_TRUE(sip_install_input_methods({{u"NumPad", kNumPad}}));
    CLSID pick = kNumPad;
    ASSERT_TRUE(SipSetCurrentIM(&pick));
    // The host reports the class it really loaded, and that replaces the choice made just before:
    // NumPad was chosen, and the keyboard is current afterwards.
    sip_host_loaded(kKeyboardMethodClsid);
    CLSID current{};
    ASSERT_TRUE(SipGetCurrentIM(&current));
    EXPECT_TRUE(current == kKeyboardMethodClsid);
}

TEST_F(SipTest, MethodsComeFromTheRegistryAsInstallersWriteThem) {
    // Written by hand as the panels' registration does; the subkeys in between are noise.
    write_default(u"CLSID\\{965B0B85-C998-11d4-8266-00A024F092AF}", u"olza KeyPad(T-)");
    // The class counts as an input method because this subkey's default value is "1". Below, a
    // class without the subkey, one with "0" and one whose key name is no class id are all left
    // out.
    write_default(u"CLSID\\{965B0B85-C998-11d4-8266-00A024F092AF}\\IsSIPInputMethod", u"1");
    write_default(u"CLSID\\{965B0B85-C998-11d4-8266-00A024F092AF}\\InProcServer32",
                  u"\\Windows\\numboard.dll");
    write_default(u"CLSID\\{11111111-2222-3333-4444-555555555555}", u"a server, no input method");
    write_default(u"CLSID\\{11111111-2222-3333-4444-555555555555}\\InProcServer32", u"x.dll");
    write_default(u"CLSID\\{22222222-2222-3333-4444-555555555555}", u"switched off");
    write_default(u"CLSID\\{22222222-2222-3333-4444-555555555555}\\IsSIPInputMethod", u"0");
    write_default(u"CLSID\\not a class id", u"broken");
    write_default(u"CLSID\\not a class id\\IsSIPInputMethod", u"1");
    // Only the subkey is written, so the class key exists without a default value and has no name
    // to list. The lower-case digits still have to be read as kRoman.
    write_default(u"CLSID\\{6a716420-047c-4cc0-b8c0-5997107f7a22}\\IsSIPInputMethod", u"1");

    std::vector<Listed> listed = enumerate();
    // Two of the five class keys qualify. They come in the order they were registered, not sorted:
    // the id starting with 9 was written before the one starting with 6 and is listed first.
    ASSERT_EQ(listed.size(), 2u);
    EXPECT_EQ(listed[0].name, u"olza KeyPad(T-)");
    EXPECT_TRUE(listed[0].clsid == kNumPad);
    EXPECT_EQ(listed[1].name, u"{6a716420-047c-4cc0-b8c0-5997107f7a22}") << "no name: the class id's text";
    EXPECT_TRUE(listed[1].clsid == kRoman);
    EXPECT_EQ(SipEnumIM(nullptr), 2) << "a null callback counts";

    // The callback ends the walk by answering 0; the call that stopped it counts.
    int calls = 0;
    listed = enumerate(&calls, 1);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(listed.size(), 1u);

    // Unregistering (the class key deleted) removes the method.
    ASSERT_EQ(RegDeleteKey(HKEY_CLASSES_ROOT, u"CLSID\\{965B0B85-C998-11d4-8266-00A024F092AF}"),
              ERROR_SUCCESS);
    // The deleted key still had its subkeys, so the delete has to take them along.
    EXPECT_EQ(names(enumerate()), (std::vector<std::u16string>{u"{6a716420-047c-4cc0-b8c0-5997107f7a22}"}));
}

TEST_F(SipTest, InstallHookWritesTheRegistrationAndReplacesTheList) {
    // This one is already marked as an input method and has to disappear on installing, key and
    // all. The one without the mark is no business of the installer and stays.
    write_default(u"CLSID\\{6A716420-047C-4cc0-B8C0-5997107F7A22}", u"old");
    write_default(u"CLSID\\{6A716420-047C-4cc0-B8C0-5997107F7A22}\\IsSIPInputMethod", u"1");
    write_default(u"CLSID\\{11111111-2222-3333-4444-555555555555}", u"not an input method, stays");

    ASSERT_TRUE(sip_install_input_methods(
        {{u"olza KeyPad(T-)", kNumPad, u"\\Windows\\numboard.dll"}, {u"Other", kOther}}));
    // Read back with a capital D4, while the tests above write d4: registry key names do not
    // depend on case.
    EXPECT_EQ(read_default(u"CLSID\\{965B0B85-C998-11D4-8266-00A024F092AF}"), u"olza KeyPad(T-)");
    EXPECT_EQ(read_default(u"CLSID\\{965B0B85-C998-11D4-8266-00A024F092AF}\\IsSIPInputMethod"), u"1");
    EXPECT_EQ(read_default(u"CLSID\\{965B0B85-C998-11D4-8266-00A024F092AF}\\InProcServer32"),
              u"\\Windows\\numboard.dll");
    EXPECT_EQ(read_default(u"CLSID\\{12345678-1234-5678-0102-030405060708}\\InProcServer32"), std::nullopt)
        << "no server named, none written";
    EXPECT_EQ(read_default(u"CLSID\\{4C1E3B70-8E21-4F5D-9A30-517B2C64D018}"), u"Keyboard") << "the stand-in";
    EXPECT_EQ(read_default(u"CLSID\\{6A716420-047C-4cc0-B8C0-5997107F7A22}"), std::nullopt);
    EXPECT_EQ(read_default(u"CLSID\\{11111111-2222-3333-4444-555555555555}"), u"not an input method, stays");
    EXPECT_EQ(names(enumerate()), (std::vector<std::u16string>{u"Keyboard", u"olza KeyPad(T-)", u"Other"}));

    // A second installation replaces the first instead of adding to it, and the false takes the
    // keyboard away as well.
    ASSERT_TRUE(sip_install_input_methods({{u"Other", kOther}}, false));
    EXPECT_EQ(names(enumerate()), (std::vector<std::u16string>{u"Other"}));

    // A class registered twice is listed once, under the name written last.
    ASSERT_TRUE(sip_install_input_methods({{u"Keyboard again", kKeyboardMethodClsid}}));
    // The keyboard is registered first and the list after it. Both write to the same class key, so
    // the later name overwrites the earlier one and no second entry appears.
    EXPECT_EQ(names(enumerate()), (std::vector<std::u16string>{u"Keyboard again"}));
}

TEST_F(SipTest, CurrentMethodIsChosenByClassId) {
    ASSERT_TRUE(sip_install_input_methods({{u"NumPad", kNumPad}, {u"Roman", kRoman}}));
    CLSID pick = kRoman;
    ASSERT_TRUE(SipSetCurrentIM(&pick));
    CLSID current{};
    ASSERT_TRUE(SipGetCurrentIM(&current));
    EXPECT_TRUE(current == kRoman);
    EXPECT_EQ(sip_snapshot().method_name, u"Roman");

    CLSID unknown = kOther;
    SetLastError(0);
    EXPECT_FALSE(SipSetCurrentIM(&unknown));
    // A class that is not listed is refused just as a null pointer is. This differs from a listed
    // class that cannot be loaded, where the choice succeeds and another method may take over.
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    ASSERT_TRUE(SipGetCurrentIM(&current));
    EXPECT_TRUE(current == kRoman) << "a refused choice keeps the current one";

    // The current method uninstalled: the first listed takes over.
    ASSERT_TRUE(sip_install_input_methods({{u"NumPad", kNumPad}}, false));
    // Roman was current and is no longer registered, so the question is answered with what the
    // list now offers.
    ASSERT_TRUE(SipGetCurrentIM(&current));
    EXPECT_TRUE(current == kNumPad);

    // Nothing installed at all.
    ASSERT_TRUE(sip_install_input_methods({}, false));
    EXPECT_EQ(enumerate().size(), 0u);
    SetLastError(0);
    EXPECT_FALSE(SipGetCurrentIM(&current));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
    EXPECT_FALSE(sip_snapshot().has_method);
}

TEST_F(SipTest, LongNamesAreCutToTheRecord) {
    std::u16string long_name(400, u'x');
    ASSERT_TRUE(sip_install_input_methods({{long_name, kNumPad}}, false));
    std::vector<Listed> listed = enumerate();
    ASSERT_EQ(listed.size(), 1u);
    // The record's name field holds MAX_PATH characters with the terminator, so of the 400 written
    // 259 come back. The copy in collect() reads up to the terminator, so the length also shows
    // that the cut name is terminated.
    EXPECT_EQ(listed[0].name.size(), static_cast<size_t>(MAX_PATH - 1));
}

TEST_F(SipTest, ANewDeviceStartsHiddenUnlockedWithoutMethods) {
    // Sets everything that could leak into another device: an installed method, a choice, the
    // shown state and the lock.
    ASSERT_TRUE(sip_install_input_methods({{u"NumPad", kNumPad}}, false));
    CLSID pick = kNumPad;
    ASSERT_TRUE(SipSetCurrentIM(&pick));
    ASSERT_TRUE(SipShowIM(SIPF_ON));
    sip_set_locked(true);
    {
        // Becomes the current device for the length of this block. The panel's state belongs to
        // the device, so the questions below are answered from the new one.
        testkit::TempDevice other;
        EXPECT_FALSE(sip_is_shown());
        EXPECT_FALSE(sip_is_locked());
        EXPECT_EQ(enumerate().size(), 0u) << "its own, empty registry";
        // NumPad is registered here too, so a choice carried over from the first device would be
        // valid and would show as NumPad. Roman is expected because it was installed first.
        ASSERT_TRUE(sip_install_input_methods({{u"Roman", kRoman}, {u"NumPad", kNumPad}}, false));
        CLSID current{};
        ASSERT_TRUE(SipGetCurrentIM(&current));
        EXPECT_TRUE(current == kRoman) << "nothing chosen there: the first listed";
    }
}

} // namespace
} // namespace olza::test
