#pragma once

// Turning the identifiers and values of a layout into the class library's types.

#include <string>

#include "vcl/LayoutReader.h"
#include "vcl/Types.h"

namespace vcl::layout_values {

TColor Color(const std::string& name);
TCursor Cursor(const std::string& name);
// The property's value as each kind; the layout was checked against the schema already.
inline int Int(const LayoutProperty& p) { return p.value.integer; }
inline bool Bool(const LayoutProperty& p) { return p.value.boolean; }
inline const std::string& Text(const LayoutProperty& p) { return p.value.text; }

}  // namespace vcl::layout_values
