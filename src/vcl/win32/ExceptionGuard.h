#pragma once

#include <exception>

#include "vcl/win32/Exceptions.h"

namespace vcl {

// The exception display every handler runs inside: what escapes a handler is shown to the user
// (the application's message box) instead of leaving the window procedure.
class ExceptionGuard {
public:
    // Runs `fn`, showing any exception that escapes it.
    template <class Fn>
    static void Run(Fn&& fn) noexcept;

private:
    // Shows `e` in the application's exception display (defined with TApplication).
    static void Show(const std::exception& e);
};

template <class Fn>
void ExceptionGuard::Run(Fn&& fn) noexcept {
    try {
        try {
            fn();
        } catch (const std::exception& e) {
            Show(e);
        } catch (...) {
            Show(Exception("Unknown error"));
        }
    } catch (...) {
        // The display itself failed (out of memory): nothing more can be shown.
    }
}

}  // namespace vcl
