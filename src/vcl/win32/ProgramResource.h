#pragma once

#include <string>
#include <string_view>

namespace vcl {

// The program's own data resources (RCDATA): the window layouts and the pictures they name.
class ProgramResource {
public:
    // The bytes of the RCDATA resource `name` in the executable, for as long as the program
    // runs; empty when there is none.
    static std::string_view Data(const std::string& name);
};

}  // namespace vcl
