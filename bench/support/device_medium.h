#pragma once
// Where a benchmark's temporary device lives (platform/testkit's TempDevice, made in TMPDIR): on
// the machine's disk for a goal about flushed writes, which tmpfs would make free, or on tmpfs
// for work the page cache serves alike, said in the benchmark rather than left to the machine.

#include <filesystem>
#include <string>

namespace olza::bench {

enum class Medium { tmpfs, disk };

// The folder of that medium: /dev/shm, or /var/tmp (not a tmpfs on a machine with a disk).
std::filesystem::path medium_folder(Medium medium);

// Why `folder` is not on `medium` (or does not exist); empty when it is.
std::string not_on(const std::filesystem::path& folder, Medium medium);

// Temporary devices made from now on are made on `medium`. Returns why they cannot be (a
// benchmark then fails with it: its figure would be about another medium); empty when they are.
std::string place_devices_on(Medium medium);

} // namespace olza::bench
