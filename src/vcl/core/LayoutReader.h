// Window layouts: the text that describes a form and its controls, read into a plain tree.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "vcl/core/MessageError.h"

namespace vcl {

enum class LayoutValueKind { Integer, String, Boolean, Identifier };

// One value as written on the right of `Prop = value`.
struct LayoutValue {
    LayoutValueKind kind = LayoutValueKind::Integer;
    int32_t integer = 0;
    bool boolean = false;
    std::string text;  // String: its bytes (Windows-1252); Identifier: the name
};

// One `Prop = value` line of a block.
struct LayoutProperty {
    std::string name;  // possibly dotted, e.g. "Font.Name"
    LayoutValue value;
    int line = 0;
};

// One `object Name: TClass ... end` block, with its properties and nested blocks in file order.
struct LayoutNode {
    std::string name;
    std::string className;
    int line = 0;  // the line of its `object` header
    std::vector<LayoutProperty> properties;
    std::vector<LayoutNode> children;
};

// A layout that cannot be read or is not allowed; what() is "<source>:<line>: <message>".
class LayoutError : public MessageError {
public:
    LayoutError(const std::string& source, int line, const std::string& message);
    int Line() const;

private:
    int line_;
};

// Parses layout text into a tree; syntax and size limits only, the classes and properties are
// checked by LayoutSchema.
class LayoutReader {
public:
    static LayoutNode Parse(std::string_view text, std::string_view sourceName);
};

}  // namespace vcl
