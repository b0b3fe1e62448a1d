/*
 * Checks a parsed form layout against built-in tables of classes, properties and permitted values,
 * and throws LayoutError with the source name and line at the first problem. Check takes the root
 * first, then the children in order: class, name, properties, nesting. Properties are looked up
 * through Find in the tables that Classes builds on first use, and ValueProblem turns a bad value
 * into the message to throw. The tables are function-local statics that are not changed once
 * built, so the pointers Find returns stay valid while the program runs.
 */
#include "vcl/LayoutSchema.h"

#include <algorithm>
#include <set>
#include <utility>

namespace vcl {

namespace {

// The properties one class accepts.
struct ClassTable {
    // A view, not a copy: it must refer to text that outlives the table, as the string literals in
    // Classes do.
    std::string_view name;
    std::vector<PropertyInfo> properties;
};

// The bounds count only for Integer, the list only for Enum, Color and Cursor, and the event kind
// only for Event; the other helpers leave what they don't need at these defaults.
PropertyInfo Make(const char* name, PropertyType type, int32_t min = 0, int32_t max = 0,
                  std::vector<std::string> values = {}, EventKind event = EventKind::None) {
    return PropertyInfo{name, type, min, max, std::move(values), event};
}
PropertyInfo Int(const char* name, int32_t min, int32_t max) {
    return Make(name, PropertyType::Integer, min, max);
}
PropertyInfo Str(const char* name) { return Make(name, PropertyType::String); }
PropertyInfo Bool(const char* name) { return Make(name, PropertyType::Boolean); }
PropertyInfo Enum(const char* name, std::vector<std::string> values) {
    return Make(name, PropertyType::Enum, 0, 0, std::move(values));
}
PropertyInfo Color(const char* name) {
    return Make(name, PropertyType::Color, 0, 0, LayoutSchema::Colors());
}
PropertyInfo Cursor(const char* name) {
    return Make(name, PropertyType::Cursor, 0, 0, LayoutSchema::Cursors());
}
PropertyInfo Event(const char* name, EventKind kind) {
    return Make(name, PropertyType::Event, 0, 0, {}, kind);
}

// Keeps the order and does not drop repeats. If two parts held the same property name, Find would
// return the earlier entry.
std::vector<PropertyInfo> Join(std::initializer_list<std::vector<PropertyInfo>> parts) {
    std::vector<PropertyInfo> all;
    for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

// The lambda runs once, on the first call; later calls return the same vector, so pointers into it
// may be kept.
const std::vector<ClassTable>& Classes() {
    static const std::vector<ClassTable> classes = [] {
        // Shared by the visual controls. TForm and TTimer list their own properties instead, so a
        // Hint on a TTimer, for example, is an unknown property.
        const std::vector<PropertyInfo> control = {
            Int("Left", -32768, 32767), Int("Top", -32768, 32767),
            Int("Width", 0, 32767),     Int("Height", 0, 32767),
            Cursor("Cursor"),           Str("Hint"),
            Bool("ShowHint"),           Bool("Visible"),
            Enum("Align", {"alNone", "alClient"}),
        };
        // Joined only to TImage and TSpeedButton; an OnClick on a TEdit or TBevel is therefore
        // refused.
        const std::vector<PropertyInfo> mouse = {
            Event("OnClick", EventKind::Notify),
            Event("OnMouseDown", EventKind::Mouse),
            Event("OnMouseMove", EventKind::MouseMove),
            Event("OnMouseUp", EventKind::Mouse),
        };
        return std::vector<ClassTable>{
            {"TForm",
             {
                 Int("Left", -32768, 32767),
                 Int("Top", -32768, 32767),
                 Int("Width", 0, 32767),
                 Int("Height", 0, 32767),
                 Int("ClientWidth", 0, 32767),
                 Int("ClientHeight", 0, 32767),
                 Str("Caption"),
                 Enum("BorderStyle", {"bsNone"}),
                 Color("Color"),
                 Str("Font.Name"),
                 Int("Font.Height", -1000, 1000),
                 Color("Font.Color"),
                 Enum("FormStyle", {"fsNormal", "fsStayOnTop"}),
                 Enum("Position", {"poDesigned", "poDesktopCenter"}),
                 Bool("Visible"),
                 Bool("HorzScrollBar.Visible"),
                 Bool("VertScrollBar.Visible"),
                 Int("PixelsPerInch", 1, 1000),
                 Event("OnActivate", EventKind::Notify),
                 Event("OnCloseQuery", EventKind::CloseQuery),
                 Event("OnCanResize", EventKind::CanResize),
                 Event("OnKeyDown", EventKind::Key),
             }},
            {"TImage", Join({control, {Str("Picture"), Bool("Transparent")}, mouse})},
            {"TSpeedButton", Join({control, {Str("Caption"), Bool("Flat")}, mouse})},
            {"TEdit",
             Join({control,
                   {Str("Text"), Int("TabOrder", 0, 32767), Bool("ReadOnly"), Color("Font.Color")}})},
            {"TBevel",
             Join({control,
                   {Enum("Shape", {"bsBox", "bsFrame"}), Enum("Style", {"bsLowered", "bsRaised"})}})},
            {"TTimer",
             {Int("Interval", 0, 2147483647), Bool("Enabled"), Event("OnTimer", EventKind::Notify)}},
        };
    }();
    return classes;
}

// The table of a control class or of "TForm"; form classes such as "TForm1" are not looked up here.
const ClassTable* FindClass(std::string_view name) {
    for (const ClassTable& table : Classes()) {
        if (table.name == name) return &table;
    }
    return nullptr;
}

std::string Quoted(std::string_view s) { return "'" + std::string(s) + "'"; }

// Folds A to Z only, whatever the locale; other bytes pass unchanged. Check uses it so that
// "Edit1" and "EDIT1" count as the same object name.
std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return out;
}

// A picture is named by its resource: 1 to 64 of A-Z, 0-9 and '_'.
bool IsResourceName(const std::string& s) {
    // The empty case needs its own test, because all_of is true for an empty range.
    if (s.empty() || s.size() > 64) return false;
    return std::all_of(s.begin(), s.end(), [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
    });
}

std::string Listed(const std::vector<std::string>& values) {
    std::string out;
    // The separator goes in only once something has been written: alNone and alClient give
    // "alNone, alClient".
    for (const std::string& v : values) out += (out.empty() ? "" : ", ") + v;
    return out;
}

// What is wrong with a value for a property, or an empty string if nothing is.
std::string ValueProblem(const PropertyInfo& info, const LayoutValue& value) {
    const std::string name = info.name;
    switch (info.type) {
    case PropertyType::Integer:
        if (value.kind != LayoutValueKind::Integer) return "expected an integer for " + name;
        // Both bounds are accepted. For Font.Height, -1000 passes and 1001 gives "value 1001 out
        // of range for Font.Height (-1000..1000)".
        if (value.integer < info.min || value.integer > info.max) {
            return "value " + std::to_string(value.integer) + " out of range for " + name + " (" +
                   std::to_string(info.min) + ".." + std::to_string(info.max) + ")";
        }
        return {};
    case PropertyType::String:
        if (value.kind != LayoutValueKind::String) return "expected a string for " + name;
        // The one string property whose content is restricted; captions, hints and other texts may
        // hold anything.
        if (name == "Picture" && !IsResourceName(value.text)) {
            return "Picture must name a resource: 1 to 64 characters of A-Z, 0-9 and _";
        }
        return {};
    case PropertyType::Boolean:
        if (value.kind != LayoutValueKind::Boolean) return "expected True or False for " + name;
        return {};
    case PropertyType::Enum:
    case PropertyType::Color:
    case PropertyType::Cursor:
        if (value.kind != LayoutValueKind::Identifier) return "expected an identifier for " + name;
        // The comparison is exact, including case: "alclient" is refused where "alClient" is
        // allowed.
        if (std::find(info.values.begin(), info.values.end(), value.text) == info.values.end()) {
            return "value " + Quoted(value.text) + " not allowed for " + name + " (allowed: " +
                   Listed(info.values) + ")";
        }
        return {};
    case PropertyType::Event:
        // Only the form of the value is checked; whether a handler of that name exists is not
        // decided here.
        if (value.kind != LayoutValueKind::Identifier) return "expected a handler name for " + name;
        return {};
    }
    // Reached only by a type without a case above, so a new PropertyType is refused until it gets
    // its own rule.
    return "unsupported property " + name;
}

// The table's class is passed apart from the node's own: a TForm1 root is checked against "TForm",
// while messages still name TForm1.
void CheckProperties(const LayoutNode& node, std::string_view tableClass, const std::string& source) {
    std::set<std::string> seen;
    for (const LayoutProperty& property : node.properties) {
        const PropertyInfo* info = LayoutSchema::Find(tableClass, property.name);
        if (!info) {
            throw LayoutError(source, property.line,
                              "unknown property " + Quoted(property.name) + " of " + node.className);
        }
        // Exact comparison is enough here, since a differently cased spelling has already failed
        // the lookup above as unknown.
        if (!seen.insert(property.name).second) {
            throw LayoutError(source, property.line, "duplicate property " + Quoted(property.name));
        }
        std::string problem = ValueProblem(*info, property.value);
        if (!problem.empty()) throw LayoutError(source, property.line, problem);
    }
}

}  // namespace

// At least one digit must follow the prefix: "TForm1" and "TForm12" pass, while "TForm" and
// "TFormX" do not.
bool LayoutSchema::IsFormClass(std::string_view className) {
    constexpr std::string_view prefix = "TForm";
    if (className.size() <= prefix.size() || className.substr(0, prefix.size()) != prefix) return false;
    return std::all_of(className.begin() + prefix.size(), className.end(),
                       [](char c) { return c >= '0' && c <= '9'; });
}

// Names only, without colour values. Their order here is the order in which an error message lists
// them.
const std::vector<std::string>& LayoutSchema::Colors() {
    static const std::vector<std::string> colors = {
        "clBtnFace", "clWindow", "clWindowText", "clBtnShadow", "clBtnHighlight",
        "clBlack",   "clWhite",  "clRed",        "clGreen",     "clYellow",
        "clSilver",  "clGray",   "clInfoBk",
    };
    return colors;
}

const std::vector<std::string>& LayoutSchema::Cursors() {
    static const std::vector<std::string> cursors = {
        "crDefault", "crArrow", "crCross", "crSizeAll", "crHandPoint",
    };
    return cursors;
}

// Any numbered form class shares the "TForm" table. Null means either an unknown class or a
// property that class lacks, so callers that must tell them apart check the class first.
const PropertyInfo* LayoutSchema::Find(std::string_view className, std::string_view property) {
    const ClassTable* table = FindClass(IsFormClass(className) ? std::string_view("TForm") : className);
    if (!table) return nullptr;
    for (const PropertyInfo& info : table->properties) {
        if (property == info.name) return &info;
    }
    return nullptr;
}

void LayoutSchema::Check(const LayoutNode& root, std::string_view sourceName) {
    const std::string source(sourceName);
    if (!IsFormClass(root.className)) {
        // A known control class gets a message that explains the root's role; a bare "TForm" is
        // excluded and falls through to "unknown class".
        if (FindClass(root.className) && root.className != "TForm") {
            throw LayoutError(source, root.line,
                              "control class " + Quoted(root.className) +
                                  " at the root; the root is the form's own class, e.g. TForm1");
        }
        throw LayoutError(source, root.line, "unknown class " + Quoted(root.className));
    }
    CheckProperties(root, "TForm", source);

    // Starts with the root's name, so that a child cannot take the form's own name either.
    std::set<std::string> names = {Lower(root.name)};
    for (const LayoutNode& child : root.children) {
        // Tested before the table lookup, which has no entry for "TForm1" and would report it
        // merely as an unknown class.
        if (IsFormClass(child.className)) {
            throw LayoutError(source, child.line,
                              "form class " + Quoted(child.className) + " below the root");
        }
        // "TForm" has a table entry, so the lookup alone would let it through as a child.
        if (!FindClass(child.className) || child.className == "TForm") {
            throw LayoutError(source, child.line, "unknown class " + Quoted(child.className));
        }
        if (!names.insert(Lower(child.name)).second) {
            throw LayoutError(source, child.line, "duplicate object name " + Quoted(child.name));
        }
        CheckProperties(child, child.className, source);
        // Controls are one level deep. The first nested object is enough to refuse the layout, and
        // its own class and properties are not examined.
        if (!child.children.empty()) {
            const LayoutNode& nested = child.children.front();
            throw LayoutError(source, nested.line,
                              "object " + Quoted(nested.name) + " nested in " + Quoted(child.name) +
                                  "; controls sit directly on the form");
        }
    }
}

}  // namespace vcl
