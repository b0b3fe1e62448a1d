#pragma once

#include <windows.h>

#include <functional>

#include "vcl/win32/THintTracker.h"

namespace vcl {

class TForm;

// What a form needs of the program that holds it (the application, the form's owner): which form
// is the main one, work to run once the message loop runs, the end of the program, and the
// hints. Forms know the application only through this face.
class TFormHost : public THintTracker {
public:
    virtual TForm* MainForm() const = 0;
    // Runs `work` as soon as the message loop takes messages; Forget(key) drops what `key` asked
    // for that has not run yet.
    virtual void OnLoop(const void* key, std::function<void()> work) = 0;
    virtual void Forget(const void* key) = 0;
    // Ends the message loop: the main form has closed.
    virtual void Terminate() = 0;

protected:
    ~TFormHost() = default;
};

}  // namespace vcl
