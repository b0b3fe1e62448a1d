// Prints the words of the layout format as a libFuzzer dictionary, one quoted entry a line: every
// class, property and value name the layout descriptions accept, so that the fuzzer's mutations
// reach each of them and the list cannot fall behind the descriptions.

#include <cstdio>

#include "vcl/core/LayoutSchema.h"

namespace {

void Word(const char* word) { std::printf("\"%s\"\n", word); }

void Words(const vcl::ClassInfo& c) {
    Word(c.name);
    for (const vcl::PropertyList& part : c.parts)
        for (const vcl::PropertyInfo& p : part) {
            Word(p.name);
            for (const vcl::NamedValue& v : p.values) Word(v.name);
        }
}

}  // namespace

int main() {
    Words(vcl::LayoutSchema::Form());
    for (const vcl::ClassInfo& c : vcl::LayoutSchema::ControlClasses()) Words(c);
    return 0;
}
