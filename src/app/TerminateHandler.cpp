// What happens to an exception that nothing catches. Every handler runs inside the application's
// exception display, so this is only a last resort: end the process at once. A windowed program
// has nowhere to print the library's default report, and replacing it keeps that report's name
// demangler (about 80 KB) out of the executable.

#include <cstdlib>

namespace __gnu_cxx {
void __verbose_terminate_handler() { std::abort(); }
}  // namespace __gnu_cxx
