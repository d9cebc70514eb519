#pragma once
// What the peer sent back, gathered from its reply sink.

#include <functional>
#include <string>

struct Wire {
    std::string heard;
    std::function<void(const std::string&)> sink() {
        return [this](const std::string& b) { heard += b; };
    }
};
