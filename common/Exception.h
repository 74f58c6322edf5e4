#pragma once
// The program's base exception: every error that the core raises carries the
// text that the user is shown, and derives from this class.

#include <stdexcept>
#include <string>

namespace orvanta {

class Exception : public std::runtime_error {
public:
    explicit Exception(const std::string& message) : std::runtime_error(message) {}
    std::string Message() const { return what(); }
};

}  // namespace orvanta
