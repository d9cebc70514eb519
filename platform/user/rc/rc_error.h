#pragma once
// A place in a script and the error the compiler stops with: "file:line: message".

#include <memory>
#include <stdexcept>
#include <string>

namespace olza::rc {

struct Location {
    std::shared_ptr<const std::string> file; // the path as the compiler opened it
    int line = 0;
};

class Error : public std::runtime_error {
public:
    Error(const Location& where, const std::string& message)
        : std::runtime_error((where.file ? *where.file : std::string("olza-rc")) + ":" +
                             std::to_string(where.line) + ": " + message) {}
};

} // namespace olza::rc
