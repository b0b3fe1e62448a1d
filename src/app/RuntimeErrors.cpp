// How the standard containers and strings report a misuse (a length past max_size(), a position
// past the end, a null string). The runtime's own versions throw its logic and runtime error
// classes, which keep their message in the runtime's older string class; linking them brings
// that whole class and its error classes in (about 50 KB). These throw the same messages as
// the class library's own message-carrying exception, which the application's exception
// display shows like any other; out-of-memory and cast failures stay the standard ones.

#include <bits/functexcept.h>

#include <cstdarg>
#include <cstddef>
#include <new>
#include <string>
#include <typeinfo>

#include "vcl/core/MessageError.h"

namespace {

// The message of a misuse the containers report.
class ContainerError : public vcl::MessageError {
public:
    using MessageError::MessageError;
};

// Formats the runtime's messages: "%s", "%zu" and "%%" are all they use.
std::string Format(const char* format, va_list args) {
    std::string out;
    for (const char* p = format; *p != '\0'; ++p) {
        if (p[0] == '%' && p[1] == 's') {
            const char* s = va_arg(args, const char*);
            out += s ? s : "(null)";
            ++p;
        } else if (p[0] == '%' && p[1] == 'z' && p[2] == 'u') {
            out += std::to_string(va_arg(args, size_t));
            p += 2;
        } else if (p[0] == '%' && p[1] == '%') {
            out += '%';
            ++p;
        } else {
            out += *p;
        }
    }
    return out;
}

}  // namespace

namespace std {

void __throw_bad_exception() { throw bad_exception(); }
void __throw_bad_alloc() { throw bad_alloc(); }
void __throw_bad_array_new_length() { throw bad_array_new_length(); }
void __throw_bad_cast() { throw bad_cast(); }
void __throw_bad_typeid() { throw bad_typeid(); }

void __throw_logic_error(const char* message) { throw ContainerError(message); }
void __throw_domain_error(const char* message) { throw ContainerError(message); }
void __throw_invalid_argument(const char* message) { throw ContainerError(message); }
void __throw_length_error(const char* message) { throw ContainerError(message); }
void __throw_out_of_range(const char* message) { throw ContainerError(message); }
void __throw_runtime_error(const char* message) { throw ContainerError(message); }
void __throw_range_error(const char* message) { throw ContainerError(message); }
void __throw_overflow_error(const char* message) { throw ContainerError(message); }
void __throw_underflow_error(const char* message) { throw ContainerError(message); }

void __throw_out_of_range_fmt(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::string message = Format(format, args);
    va_end(args);
    throw ContainerError(message);
}

}  // namespace std
