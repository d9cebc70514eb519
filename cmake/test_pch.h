// What nearly every test source includes, compiled once for all GoogleTest programs of the
// sanitizer build (olza_test_drivers_unoptimised in cmake/olza.cmake). System headers only, so
// the precompiled header is the same in every checkout and the compiler cache can share it.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>
