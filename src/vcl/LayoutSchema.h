// The classes, properties and values a window layout may use.
#pragma once

#include "vcl/LayoutReader.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vcl {

enum class PropertyType { Integer, String, Boolean, Enum, Color, Cursor, Event };

// The handler signature an event property binds to.
enum class EventKind { None, Notify, Mouse, MouseMove, CloseQuery, CanResize, Key };

// What a property's value must be, and for events which handler signature it binds to.
struct PropertyInfo {
    const char* name;
    PropertyType type;
    int32_t min = 0;  // Integer range, inclusive
    int32_t max = 0;
    std::vector<std::string> values;  // the identifiers accepted by Enum, Color and Cursor
    EventKind event = EventKind::None;
};

// Knows which classes a layout may contain and which properties and values each accepts.
class LayoutSchema {
public:
    // Throws LayoutError (with the offending line) for an unknown class, property, a value of the
    // wrong kind or out of range, a duplicate property or object name, a form class nested below
    // the root, a control class at the root.
    static void Check(const LayoutNode& root, std::string_view sourceName);

    // The property's description for a class, or nullptr. For the root, pass the class "TForm"
    // (a form class such as "TForm1" finds the same).
    static const PropertyInfo* Find(std::string_view className, std::string_view property);

    // True for a form's own class: "TForm" followed by one or more digits.
    static bool IsFormClass(std::string_view className);

    // Colour identifiers accepted and cursor identifiers accepted.
    static const std::vector<std::string>& Colors();
    static const std::vector<std::string>& Cursors();
};

}  // namespace vcl
