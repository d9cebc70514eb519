#pragma once
// The registry's files seen from outside: the snapshot, its journal, the copies set aside, and
// the CRC-32 their check lines carry, computed bit by bit here rather than by the code under test.

#include "device_fixture.h"

#include "platform/files/registry.h"

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace olza::testing {

inline std::string crc_hex(std::string_view bytes) {
    uint32_t crc = 0xFFFFFFFFu;
    for (unsigned char b : bytes) {
        crc ^= b;
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    char out[9];
    std::snprintf(out, sizeof out, "%08x", crc ^ 0xFFFFFFFFu);
    return out;
}

class RegistryFilesTest : public DeviceRootTest {
protected:
    std::filesystem::path file() const { return root() / ".olza-registry"; }
    std::filesystem::path journal() const { return root() / ".olza-registry-journal"; }

    // A snapshot's text with its end line.
    static std::string with_end(std::string_view text) {
        return std::string(text) + "end " + crc_hex(text) + "\n";
    }
    // A journal group: its change lines and their commit line.
    static std::string group(std::string_view changes) {
        return std::string(changes) + "commit " + crc_hex(changes) + "\n";
    }
    static std::string journal_header(const std::optional<std::string>& snapshot) {
        if (!snapshot)
            return "olza-registry-journal 1 none\n";
        return "olza-registry-journal 1 " + std::to_string(snapshot->size()) + "-" + crc_hex(*snapshot) +
               "\n";
    }

    // The files a new process finds: this snapshot (none for nullopt) and no journal.
    void replace_files(const std::optional<std::string>& snapshot) {
        registry_reset_for_tests();
        std::filesystem::remove(journal());
        if (snapshot)
            write_host(file(), *snapshot);
        else
            std::filesystem::remove(file());
    }

    // Host names in the root that start with prefix, sorted.
    std::vector<std::string> names_from(std::string_view prefix) const {
        std::vector<std::string> out;
        for (const auto& e : std::filesystem::directory_iterator(root())) {
            std::string n = e.path().filename().string();
            if (n.rfind(prefix, 0) == 0)
                out.push_back(n);
        }
        std::sort(out.begin(), out.end());
        return out;
    }
    std::vector<std::string> temporaries() const { return names_from(".olza-tmp"); }
};

} // namespace olza::testing
