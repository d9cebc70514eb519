#pragma once
// The fake instrument of the two programs' tests, bound behind the proxy for the life of the
// object: set what it reads, read back what it was told.
//
//     SetObsInstrument instrument;           // inside a DeviceTest / ScreenTest
//     instrument.Set("status0", 1);          // connected
//     instrument.Log();                      // {"SetCnfFactor 0 12.5000", ...}
//
// CMake: add_dependencies(<test> setobs_fake_instrument).

#include "libs/tslink/tslink.h"
#include "libs/tslink/tslink_testing.h"
#include "platform/kernel/module.h"

#include <stdlib.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

namespace olza::setobs {

class SetObsInstrument {
public:
    SetObsInstrument() {
        unsetenv("OLZA_COM1");
        unsetenv("OLZA_COM2");
        olza_tslink_unload_for_tests();
        olza_tslink_set_library_names_for_tests(u"setobs_fake_instrument", u"setobs_fake_instrument");
        TSLINKInit(nullptr);
        m_module = GetModuleHandleW(u"setobs_fake_instrument");
        if (m_module == nullptr)
            throw std::runtime_error("the fake instrument library did not load (is it built?)");
        fn<void (*)()>("setobsinst_reset")();
    }
    ~SetObsInstrument() {
        olza_tslink_unload_for_tests();
        olza_tslink_set_library_names_for_tests(nullptr, nullptr);
    }
    SetObsInstrument(const SetObsInstrument&) = delete;
    SetObsInstrument& operator=(const SetObsInstrument&) = delete;

    void Set(const char* key, double v) const { fn<void (*)(const char*, double)>("setobsinst_set")(key, v); }
    std::vector<std::string> Log() const {
        std::vector<std::string> out;
        const int n = fn<int (*)()>("setobsinst_log_count")();
        for (int i = 0; i < n; ++i) {
            char line[200] = {};
            fn<int (*)(int, char*, int)>("setobsinst_log_line")(i, line, sizeof line);
            out.emplace_back(line);
        }
        return out;
    }
    // The noted calls that start with prefix.
    std::vector<std::string> Calls(const std::string& prefix) const {
        std::vector<std::string> out;
        for (const std::string& line : Log())
            if (line.rfind(prefix, 0) == 0)
                out.push_back(line);
        return out;
    }
    // Bytes that arrive at the pass-through port, and those sent through it so far.
    void Receive(const std::string& bytes) const {
        fn<void (*)(const char*, int)>("setobsinst_receive")(bytes.data(), static_cast<int>(bytes.size()));
    }
    std::string Sent() const {
        auto sent = fn<int (*)(char*, int)>("setobsinst_sent");
        std::string out(static_cast<size_t>(sent(nullptr, 0)), '\0');
        sent(out.data(), static_cast<int>(out.size()));
        return out;
    }
    // Calls noted from now on are those Since() answers.
    void Mark() const { m_mark = fn<int (*)()>("setobsinst_log_count")(); }
    std::vector<std::string> Since() const {
        std::vector<std::string> all = Log();
        return {all.begin() + std::min<size_t>(all.size(), static_cast<size_t>(m_mark)), all.end()};
    }

private:
    template <typename F>
    F fn(const char* name) const {
        FARPROC address = GetProcAddressA(m_module, name);
        if (address == nullptr)
            throw std::runtime_error(std::string("fake instrument control function missing: ") + name);
        return reinterpret_cast<F>(address);
    }
    HMODULE m_module = nullptr;
    mutable int m_mark = 0;
};

} // namespace olza::setobs
