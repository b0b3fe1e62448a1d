// The base of the class library's exception classes.
#pragma once

#include <exception>
#include <string>
#include <utility>

namespace vcl {

// An exception that carries the text the user reads; what() returns it. It keeps its own string
// rather than deriving from the runtime's error classes, whose older string class would be
// linked into the program for them.
class MessageError : public std::exception {
public:
    explicit MessageError(std::string message) : message_(std::move(message)) {}
    const char* what() const noexcept override { return message_.c_str(); }

private:
    std::string message_;
};

}  // namespace vcl
