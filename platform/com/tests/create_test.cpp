// CoInitializeEx, the class table and in-process servers found through the registry.

#include "platform/testkit/build_paths.h"
#include "platform/com/com_api.h"
#include "platform/com/tests/counter.h"

#include "platform/files/device_root.h"
#include "platform/files/registry.h"

#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <string>
#include <thread>

namespace fs = std::filesystem;

namespace {

// COM state is kept per thread, so a new thread starts uninitialised whatever ran before. Joining
// before the return keeps variables captured by reference alive and makes the steps run one after
// another.
template <typename F>
void on_new_thread(F f) {
    std::thread t(f);
    t.join();
}

TEST(CoInitialize, CountsPerThread) {
    on_new_thread([] {
        EXPECT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), S_OK);
        EXPECT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), S_FALSE);
        EXPECT_EQ(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED), RPC_E_CHANGED_MODE);
        // The inner thread may choose the other model while the outer one is still multithreaded,
        // since the model is recorded for each thread.
        on_new_thread([] {
            EXPECT_EQ(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED), S_OK);
            CoUninitialize();
        });
        // Two calls balance the S_OK and the S_FALSE above; the refused RPC_E_CHANGED_MODE call
        // added nothing to the count.
        CoUninitialize();
        CoUninitialize();
        CoUninitialize(); // one too many is ignored
        // S_OK with the other model shows that the count is back at zero: had it wrapped below
        // zero, this would be RPC_E_CHANGED_MODE.
        EXPECT_EQ(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED), S_OK);
        CoUninitialize();
    });
}

TEST(CoInitialize, CreationNeedsIt) {
    // Counts the Counter objects alive: each one's constructor adds one and its destructor takes
    // it away.
    std::atomic<int> live{0};
    CounterFactory factory(live);
    ASSERT_EQ(olza::com_register_class(CLSID_TableCounter, &factory), S_OK);
    auto create = [] {
        // Starts as a non-null dummy, so the null check after a failure proves that
        // CoCreateInstance cleared it.
        ICounter* counter = reinterpret_cast<ICounter*>(0x1);
        HRESULT hr = CoCreateInstance(CLSID_TableCounter, nullptr, CLSCTX_ALL, IID_ICounter,
                                      reinterpret_cast<void**>(&counter));
        if (SUCCEEDED(hr))
            counter->Release();
        else
            EXPECT_EQ(counter, nullptr);
        return hr;
    };
    // Expects that no thread in the process is inside the multithreaded apartment; one anywhere
    // would make creation succeed here.
    on_new_thread([&] { EXPECT_EQ(create(), CO_E_NOTINITIALIZED); });
    on_new_thread([&] {
        ASSERT_EQ(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED), S_OK);
        EXPECT_EQ(create(), S_OK);
        // An apartment is the thread's own: others are still not initialised.
        on_new_thread([&] { EXPECT_EQ(create(), CO_E_NOTINITIALIZED); });
        CoUninitialize();
    });
    on_new_thread([&] {
        // The outer thread stays initialised until the inner one has been joined, because the
        // implicit membership lasts only as long as some thread holds the apartment.
        ASSERT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), S_OK);
        // Threads that never initialised join the multithreaded apartment.
        on_new_thread([&] { EXPECT_EQ(create(), S_OK); });
        CoUninitialize();
    });
    EXPECT_EQ(olza::com_unregister_class(CLSID_TableCounter), S_OK);
    // Each successful creation was released inside the lambda, so no object may be left.
    EXPECT_EQ(live.load(), 0);
}

// Gives each test a fresh device root in a temporary directory, a program folder pointing at the
// built binaries, and COM initialised as multithreaded on the test's thread. What a test writes to
// the registry is meant to stay within that root.
class ComTest : public testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::path(testing::TempDir()) / "olza-com-XXXXXX").string();
        // mkdtemp replaces the X characters in place, so pattern holds the real directory name
        // afterwards.
        ASSERT_TRUE(mkdtemp(pattern.data()));
        m_root = pattern;
        olza::set_device_root(m_root);
        olza::set_program_folder(olza::testkit::bin_dir());
        ASSERT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), S_OK);
    }
    void TearDown() override {
        CoUninitialize();
        // With an error code, a failed removal is ignored instead of throwing out of the teardown.
        std::error_code ec;
        fs::remove_all(m_root, ec);
    }

    static std::u16string text_of(const GUID& g) {
        // Exactly the 38 characters and the terminator; one less and StringFromGUID2 would write
        // nothing.
        char16_t buffer[39];
        StringFromGUID2(g, buffer, 39);
        return buffer;
    }

    // HKEY_CLASSES_ROOT "CLSID\{clsid}[\InProcServer32]" with the module as its default value.
    static void register_server(const CLSID& clsid, const std::u16string* module) {
        // A null module creates the bare class key only, for the case of a class without a server.
        std::u16string subkey = u"CLSID\\" + text_of(clsid);
        if (module)
            subkey += u"\\InProcServer32";
        HKEY key = nullptr;
        ASSERT_EQ(RegCreateKeyEx(HKEY_CLASSES_ROOT, subkey.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                                 &key, nullptr),
                  ERROR_SUCCESS);
        if (module) {
            // The size is in bytes and includes the terminator: a path of 10 characters is stored
            // as 22 bytes.
            ASSERT_EQ(RegSetValueEx(key, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(module->c_str()),
                                    static_cast<DWORD>((module->size() + 1) * sizeof(char16_t))),
                      ERROR_SUCCESS);
        }
        RegCloseKey(key);
    }

    fs::path m_root;
};

// Follows one factory through its whole life in the table: registering, creating, the refused
// requests, unregistering, and the lookups that must fail afterwards.
TEST_F(ComTest, ClassTableCreatesObjects) {
    std::atomic<int> live{0};
    CounterFactory factory(live);
    ASSERT_EQ(olza::com_register_class(CLSID_TableCounter, &factory), S_OK);

    ICounter* counter = nullptr;
    ASSERT_EQ(CoCreateInstance(CLSID_TableCounter, nullptr, CLSCTX_ALL, IID_ICounter,
                               reinterpret_cast<void**>(&counter)),
              S_OK);
    ASSERT_NE(counter, nullptr);
    EXPECT_EQ(live.load(), 1);
    counter->Add(40);
    counter->Add(2);
    EXPECT_EQ(counter->Total(), 42);
    IUnknown* unknown = nullptr;
    ASSERT_EQ(counter->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&unknown)), S_OK);
    // Creation left one reference and QueryInterface added a second, so this Release returns 1 and
    // the next one returns 0 and deletes the object.
    EXPECT_EQ(unknown->Release(), 1u);
    EXPECT_EQ(counter->Release(), 0u);
    EXPECT_EQ(live.load(), 0);

    IClassFactory* cf = nullptr;
    ASSERT_EQ(CoGetClassObject(CLSID_TableCounter, CLSCTX_INPROC_SERVER, nullptr, IID_IClassFactory,
                               reinterpret_cast<void**>(&cf)),
              S_OK);
    // The factory's QueryInterface hands out the object itself, so the table must give back the
    // very pointer that was registered.
    EXPECT_EQ(cf, static_cast<IClassFactory*>(&factory));
    cf->Release();

    struct Case {
        const char* what;
        IUnknown* outer;
        DWORD context;
        const IID* iid;
        HRESULT expected;
    };
    // Any non-null object would do as the outer one: CoCreateInstance refuses it before a factory
    // is looked up.
    IUnknown* some_outer = static_cast<IClassFactory*>(&factory);
    // In the second row the factory does make a Counter, but its QueryInterface fails and the
    // unique_ptr deletes it. The live count checked after the loop would show a leak.
    const Case failures[] = {
        {"aggregation refused", some_outer, CLSCTX_ALL, &IID_IUnknown, CLASS_E_NOAGGREGATION},
        {"interface not offered", nullptr, CLSCTX_ALL, &IID_IClassFactory, E_NOINTERFACE},
        {"only out-of-process servers asked for", nullptr, CLSCTX_LOCAL_SERVER, &IID_IUnknown,
         REGDB_E_CLASSNOTREG},
    };
    for (const Case& c : failures) {
        SCOPED_TRACE(c.what);
        // Non-null at first, so the check below shows that each failure cleared it.
        void* out = reinterpret_cast<void*>(0x1);
        EXPECT_EQ(CoCreateInstance(CLSID_TableCounter, c.outer, c.context, *c.iid, &out), c.expected);
        EXPECT_EQ(out, nullptr);
    }
    EXPECT_EQ(live.load(), 0);
    EXPECT_EQ(CoCreateInstance(CLSID_TableCounter, nullptr, CLSCTX_ALL, IID_IUnknown, nullptr), E_POINTER);

    ASSERT_EQ(olza::com_unregister_class(CLSID_TableCounter), S_OK);
    EXPECT_EQ(factory.refs(), 0u); // every reference taken was given back
    void* out = nullptr;
    // With the table entry gone the search goes on to the registry, where this test has registered
    // no server.
    EXPECT_EQ(CoCreateInstance(CLSID_TableCounter, nullptr, CLSCTX_ALL, IID_IUnknown, &out),
              REGDB_E_CLASSNOTREG);
    EXPECT_EQ(olza::com_unregister_class(CLSID_TableCounter), REGDB_E_CLASSNOTREG);
    EXPECT_EQ(olza::com_register_class(CLSID_TableCounter, nullptr), E_POINTER);
}

TEST_F(ComTest, UnknownClassIsNotRegistered) {
    // The class id the suite's link server has; nothing here provides it.
    CLSID clsid{};
    ASSERT_EQ(CLSIDFromString(u"{D3894AC5-0B63-49AA-AE8F-8D06863944BC}", &clsid), NOERROR);
    void* out = reinterpret_cast<void*>(0x1);
    // 23 is 1 + 2 + 4 + 16, the same value as CLSCTX_ALL, so the in-process lookup does take place
    // and finds nothing.
    EXPECT_EQ(CoCreateInstance(clsid, nullptr, 23, IID_IUnknown, &out), REGDB_E_CLASSNOTREG);
    EXPECT_EQ(out, nullptr);
}

TEST_F(ComTest, InProcessServerFromTheRegistry) {
    const std::u16string server = u"\\Windows\\comtestserver.dll";
    const std::u16string missing = u"\\Windows\\nosuchserver.dll";
    // {2A3B4C5D-6E7F-4081-92A3-B4C5D6E7F809}: named in the registry, unknown to its server.
    const CLSID stranger = {0x2A3B4C5D, 0x6E7F, 0x4081, {0x92, 0xA3, 0xB4, 0xC5, 0xD6, 0xE7, 0xF8, 0x09}};
    // {3B4C5D6E-7F80-4192-A3B4-C5D6E7F8091A}: its server does not exist.
    const CLSID orphan = {0x3B4C5D6E, 0x7F80, 0x4192, {0xA3, 0xB4, 0xC5, 0xD6, 0xE7, 0xF8, 0x09, 0x1A}};
    // {4C5D6E7F-8091-42A3-B4C5-D6E7F8091A2B}: a class key without InProcServer32.
    const CLSID keyless = {0x4C5D6E7F, 0x8091, 0x42A3, {0xB4, 0xC5, 0xD6, 0xE7, 0xF8, 0x09, 0x1A, 0x2B}};
    // The first two ids name the same module, so one loaded server has to accept one class and
    // turn the other away.
    register_server(CLSID_ServerCounter, &server);
    register_server(stranger, &server);
    register_server(orphan, &missing);
    register_server(keyless, nullptr);

    ICounter* counter = nullptr;
    ASSERT_EQ(CoCreateInstance(CLSID_ServerCounter, nullptr, CLSCTX_ALL, IID_ICounter,
                               reinterpret_cast<void**>(&counter)),
              S_OK);
    counter->Add(7);
    EXPECT_EQ(counter->Total(), 7);
    // The count reaches zero here, so the object made by the server deletes itself.
    EXPECT_EQ(counter->Release(), 0u);

    struct Case {
        const char* what;
        CLSID clsid;
        HRESULT expected;
    };
    // Each row stops at a different step. The stranger gets as far as the server's
    // DllGetClassObject, whose own error comes back unchanged; the orphan has a path, but its
    // module does not load; the keyless class has no subkey to read a path from.
    const Case failures[] = {
        {"server does not know the class", stranger, CLASS_E_CLASSNOTAVAILABLE},
        {"server module missing", orphan, CO_E_DLLNOTFOUND},
        {"no InProcServer32", keyless, REGDB_E_CLASSNOTREG},
    };
    for (const Case& c : failures) {
        SCOPED_TRACE(c.what);
        void* out = reinterpret_cast<void*>(0x1);
        EXPECT_EQ(CoCreateInstance(c.clsid, nullptr, CLSCTX_ALL, IID_IUnknown, &out), c.expected);
        EXPECT_EQ(out, nullptr);
    }
}

} // namespace
