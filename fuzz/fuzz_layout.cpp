// Fuzzes the layout reader and schema: any bytes either give a tree within the reader's limits
// that the schema accepts, or a LayoutError naming a line of the input.
#include "vcl/core/LayoutReader.h"
#include "vcl/core/LayoutSchema.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

// Counts the objects of a tree and aborts if it breaks a limit the reader promises.
int CheckTree(const vcl::LayoutNode& node, int depth, int lines) {
    if (depth > 8 || node.line < 1 || node.line > lines) std::abort();
    for (const vcl::LayoutProperty& p : node.properties) {
        if (p.line <= node.line || p.line > lines || p.value.text.size() > 1000) std::abort();
    }
    int objects = 1;
    for (const vcl::LayoutNode& child : node.children) {
        if (child.line <= node.line) std::abort();
        objects += CheckTree(child, depth + 1, lines);
    }
    return objects;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const int lines = 1 + static_cast<int>(std::count(text.begin(), text.end(), '\n'));
    try {
        vcl::LayoutNode root = vcl::LayoutReader::Parse(text, "fuzz.form");
        if (CheckTree(root, 1, lines) > 500) std::abort();
        vcl::LayoutSchema::Check(root, "fuzz.form");
    } catch (const vcl::LayoutError& error) {
        const std::string prefix = "fuzz.form:" + std::to_string(error.Line()) + ": ";
        if (error.Line() < 1 || error.Line() > lines) std::abort();
        if (std::string_view(error.what()).substr(0, prefix.size()) != prefix) std::abort();
    }
    return 0;
}
