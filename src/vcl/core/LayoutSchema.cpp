#include "vcl/core/LayoutSchema.h"

#include <algorithm>
#include <iterator>
#include <set>
#include <vector>

namespace vcl {

namespace {

// The length comes from the array type, so adding an entry to a table needs no count changed
// elsewhere. The result only points at the array, which must therefore have static storage.
template <size_t N>
constexpr ValueList List(const NamedValue (&values)[N]) {
    return {values, N};
}
template <size_t N>
constexpr PropertyList Props(const PropertyInfo (&properties)[N]) {
    return {properties, N};
}

// The colour and cursor identifiers every Color and Cursor property accepts.
constexpr NamedValue kColors[] = {
    {"clBtnFace", clBtnFace},
    {"clWindow", clWindow},
    {"clWindowText", clWindowText},
    {"clBtnShadow", clBtnShadow},
    {"clBtnHighlight", clBtnHighlight},
    {"clBlack", clBlack},
    {"clWhite", clWhite},
    {"clRed", clRed},
    {"clGreen", clGreen},
    {"clYellow", clYellow},
    {"clSilver", clSilver},
    {"clGray", clGray},
    {"clInfoBk", clInfoBk},
};
constexpr NamedValue kCursors[] = {
    {"crDefault", static_cast<uint32_t>(TCursor::crDefault)},
    {"crArrow", static_cast<uint32_t>(TCursor::crArrow)},
    {"crCross", static_cast<uint32_t>(TCursor::crCross)},
    {"crSizeAll", static_cast<uint32_t>(TCursor::crSizeAll)},
    {"crHandPoint", static_cast<uint32_t>(TCursor::crHandPoint)},
};
constexpr NamedValue kAligns[] = {{"alNone", static_cast<uint32_t>(TAlign::alNone)},
                                  {"alClient", static_cast<uint32_t>(TAlign::alClient)}};
constexpr NamedValue kBorderStyles[] = {{"bsNone", static_cast<uint32_t>(TBorderStyle::bsNone)}};
constexpr NamedValue kFormStyles[] = {{"fsNormal", static_cast<uint32_t>(TFormStyle::fsNormal)},
                                      {"fsStayOnTop", static_cast<uint32_t>(TFormStyle::fsStayOnTop)}};
constexpr NamedValue kPositions[] = {{"poDesigned", static_cast<uint32_t>(TPosition::poDesigned)},
                                     {"poDesktopCenter", static_cast<uint32_t>(TPosition::poDesktopCenter)}};
constexpr NamedValue kBevelShapes[] = {{"bsBox", static_cast<uint32_t>(TBevelShape::bsBox)},
                                       {"bsFrame", static_cast<uint32_t>(TBevelShape::bsFrame)}};
constexpr NamedValue kAlignments[] = {{"taLeftJustify", static_cast<uint32_t>(TAlignment::taLeftJustify)},
                                      {"taRightJustify", static_cast<uint32_t>(TAlignment::taRightJustify)},
                                      {"taCenter", static_cast<uint32_t>(TAlignment::taCenter)}};
constexpr NamedValue kBevelStyles[] = {{"bsLowered", static_cast<uint32_t>(TBevelStyle::bsLowered)},
                                       {"bsRaised", static_cast<uint32_t>(TBevelStyle::bsRaised)}};

// Both bounds are inclusive. PropertyId::Of takes the group from the enum's type, so equal numbers
// in different enums give different ids, and an enum without a GroupOf overload does not compile.
template <class E>
constexpr PropertyInfo Int(const char* name, E id, int32_t min, int32_t max) {
    return {name, PropertyType::Integer, PropertyId::Of(id), min, max, {}, EventKind::None};
}
template <class E>
constexpr PropertyInfo Str(const char* name, E id) {
    return {name, PropertyType::String, PropertyId::Of(id), 0, 0, {}, EventKind::None};
}
// The maximum of 1 is what tells this from OnlyFalse: ValueProblem refuses True when the maximum
// is 0.
template <class E>
constexpr PropertyInfo Bool(const char* name, E id) {
    return {name, PropertyType::Boolean, PropertyId::Of(id), 0, 1, {}, EventKind::None};
}
// A Boolean that may only be False: what the library does not do, said explicitly.
template <class E>
constexpr PropertyInfo OnlyFalse(const char* name, E id) {
    return {name, PropertyType::Boolean, PropertyId::Of(id), 0, 0, {}, EventKind::None};
}
// The range is left at 0..0 because ValueProblem looks only at the value list for this type.
template <class E>
constexpr PropertyInfo Enum(const char* name, E id, ValueList values) {
    return {name, PropertyType::Enum, PropertyId::Of(id), 0, 0, values, EventKind::None};
}
template <class E>
constexpr PropertyInfo Color(const char* name, E id) {
    return {name, PropertyType::Color, PropertyId::Of(id), 0, 0, List(kColors), EventKind::None};
}
template <class E>
constexpr PropertyInfo Cursor(const char* name, E id) {
    return {name, PropertyType::Cursor, PropertyId::Of(id), 0, 0, List(kCursors), EventKind::None};
}
// The kind records which handler signature fits. The check here only requires an identifier and
// does not ask whether such a handler exists.
template <class E>
constexpr PropertyInfo Event(const char* name, E id, EventKind kind) {
    return {name, PropertyType::Event, PropertyId::Of(id), 0, 0, {}, kind};
}

using FP = FormProperty;
// Entries with the same id exclude each other within one object. Width and ClientWidth share
// FP::Width, so a form giving both is refused, whatever the two values are.
constexpr PropertyInfo kFormProperties[] = {
    Int("Left", FP::Left, -32768, 32767),
    Int("Top", FP::Top, -32768, 32767),
    Int("Width", FP::Width, 0, 32767),
    Int("Height", FP::Height, 0, 32767),
    // A borderless form's client area is the whole window: the same fields as Width and Height.
    Int("ClientWidth", FP::Width, 0, 32767),
    Int("ClientHeight", FP::Height, 0, 32767),
    Str("Caption", FP::Caption),
    Enum("BorderStyle", FP::BorderStyle, List(kBorderStyles)),
    Color("Color", FP::Color),
    Str("Font.Name", FP::FontName),
    Int("Font.Height", FP::FontHeight, -1000, 1000),
    Color("Font.Color", FP::FontColor),
    Enum("FormStyle", FP::FormStyle, List(kFormStyles)),
    Enum("Position", FP::Position, List(kPositions)),
    Bool("Visible", FP::Visible),
    OnlyFalse("HorzScrollBar.Visible", FP::HorzScrollBarVisible),
    OnlyFalse("VertScrollBar.Visible", FP::VertScrollBarVisible),
    Int("PixelsPerInch", FP::PixelsPerInch, 1, 1000),
};
constexpr PropertyInfo kFormEvents[] = {
    Event("OnActivate", FormEvent::OnActivate, EventKind::Notify),
    Event("OnCloseQuery", FormEvent::OnCloseQuery, EventKind::CloseQuery),
    Event("OnCanResize", FormEvent::OnCanResize, EventKind::CanResize),
    Event("OnKeyDown", FormEvent::OnKeyDown, EventKind::Key),
};

using CP = ControlProperty;
constexpr PropertyInfo kControlProperties[] = {
    Int("Left", CP::Left, -32768, 32767), Int("Top", CP::Top, -32768, 32767), Int("Width", CP::Width, 0, 32767),
    Int("Height", CP::Height, 0, 32767),  Cursor("Cursor", CP::Cursor),       Str("Hint", CP::Hint),
    Bool("ShowHint", CP::ShowHint),       Bool("Visible", CP::Visible),       Enum("Align", CP::Align, List(kAligns)),
};
// Only TImage and TSpeedButton include this part, so `OnClick` on a TLabel or TEdit is reported as
// unknown.
constexpr PropertyInfo kMouseEvents[] = {
    Event("OnClick", ControlEvent::OnClick, EventKind::Notify),
    Event("OnMouseDown", ControlEvent::OnMouseDown, EventKind::Mouse),
    Event("OnMouseMove", ControlEvent::OnMouseMove, EventKind::MouseMove),
    Event("OnMouseUp", ControlEvent::OnMouseUp, EventKind::Mouse),
};
constexpr PropertyInfo kImageProperties[] = {
    Str("Picture", ImageProperty::Picture),
    Bool("Transparent", ImageProperty::Transparent),
};
constexpr PropertyInfo kSpeedButtonProperties[] = {
    Str("Caption", SpeedButtonProperty::Caption),
    Bool("Flat", SpeedButtonProperty::Flat),
};
// `Font.Color` is also a form property, but its id here belongs to EditProperty, so the two go to
// different setters. The other font properties of a form are not accepted on a TEdit.
constexpr PropertyInfo kEditProperties[] = {
    Str("Text", EditProperty::Text),
    Int("TabOrder", EditProperty::TabOrder, 0, 32767),
    Bool("ReadOnly", EditProperty::ReadOnly),
    Color("Font.Color", EditProperty::FontColor),
};
constexpr PropertyInfo kBevelProperties[] = {
    Enum("Shape", BevelProperty::Shape, List(kBevelShapes)),
    Enum("Style", BevelProperty::Style, List(kBevelStyles)),
};
constexpr PropertyInfo kLabelProperties[] = {
    Str("Caption", LabelProperty::Caption),
    Color("Color", LabelProperty::Color),
    Enum("Alignment", LabelProperty::Alignment, List(kAlignments)),
};
// Each screen pixel a square of Zoom x Zoom: at least 8, so the pixels can be told apart.
constexpr PropertyInfo kMagnifierProperties[] = {
    Int("Zoom", MagnifierProperty::Zoom, 8, 32),
};
// The range covers every non-negative 32-bit integer. Larger numbers already fail in LayoutReader,
// before this check runs.
constexpr PropertyInfo kTimerProperties[] = {
    Int("Interval", TimerProperty::Interval, 0, 2147483647),
    Bool("Enabled", TimerProperty::Enabled),
    Event("OnTimer", TimerEvent::OnTimer, EventKind::Notify),
};

constexpr ClassInfo kForm = {"TForm", ControlClass::Image, {Props(kFormProperties), Props(kFormEvents), {}}};
constexpr ClassInfo kControlClasses[] = {
    {"TImage", ControlClass::Image, {Props(kControlProperties), Props(kImageProperties), Props(kMouseEvents)}},
    {"TSpeedButton",
     ControlClass::SpeedButton,
     {Props(kControlProperties), Props(kSpeedButtonProperties), Props(kMouseEvents)}},
    {"TEdit", ControlClass::Edit, {Props(kControlProperties), Props(kEditProperties), {}}},
    {"TBevel", ControlClass::Bevel, {Props(kControlProperties), Props(kBevelProperties), {}}},
    {"TTimer", ControlClass::Timer, {Props(kTimerProperties), {}, {}}},
    {"TLabel", ControlClass::Label, {Props(kControlProperties), Props(kLabelProperties), {}}},
    {"TMagnifier", ControlClass::Magnifier, {Props(kControlProperties), Props(kMagnifierProperties), {}}},
};

std::string Quoted(std::string_view s) { return "'" + std::string(s) + "'"; }

// Changes A-Z only, which is enough for object names: the reader builds them from ASCII letters,
// digits and '_'.
std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return out;
}

// A picture is named by its resource: 1 to 64 of A-Z, 0-9 and '_'.
bool IsResourceName(const std::string& s) {
    if (s.empty() || s.size() > 64) return false;
    return std::all_of(s.begin(), s.end(),
                       [](char c) { return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_'; });
}

// Joins the names for an error message, with the comma before each name but the first: the bevel
// styles give "bsLowered, bsRaised".
std::string Listed(ValueList values) {
    std::string out;
    for (const NamedValue& v : values) out += (out.empty() ? "" : ", ") + std::string(v.name);
    return out;
}

// What is wrong with a value for a property, or an empty string if nothing is.
std::string ValueProblem(const PropertyInfo& info, const LayoutValue& value) {
    const std::string name = info.name;
    switch (info.type) {
        case PropertyType::Integer:
            if (value.kind != LayoutValueKind::Integer) return "expected an integer for " + name;
            if (value.integer < info.min || value.integer > info.max) {
                return "value " + std::to_string(value.integer) + " out of range for " + name + " (" +
                       std::to_string(info.min) + ".." + std::to_string(info.max) + ")";
            }
            return {};
        case PropertyType::String:
            if (value.kind != LayoutValueKind::String) return "expected a string for " + name;
            if (info.id == PropertyId::Of(ImageProperty::Picture) && !IsResourceName(value.text)) {
                return "Picture must name a resource: 1 to 64 characters of A-Z, 0-9 and _";
            }
            return {};
        case PropertyType::Boolean:
            if (value.kind != LayoutValueKind::Boolean) return "expected True or False for " + name;
            if (value.boolean && info.max == 0) return "value True not allowed for " + name + " (allowed: False)";
            return {};
        case PropertyType::Enum:
        case PropertyType::Color:
        case PropertyType::Cursor:
            if (value.kind != LayoutValueKind::Identifier) return "expected an identifier for " + name;
            if (!info.values.Find(value.text)) {
                return "value " + Quoted(value.text) + " not allowed for " + name +
                       " (allowed: " + Listed(info.values) + ")";
            }
            return {};
        case PropertyType::Event:
            if (value.kind != LayoutValueKind::Identifier) return "expected a handler name for " + name;
            return {};
    }
    return "unsupported property " + name;
}

void CheckProperties(const LayoutNode& node, const ClassInfo& table, const std::string& source) {
    struct Seen {
        const PropertyInfo* info;
        int line;
    };
    std::vector<Seen> seen;
    for (const LayoutProperty& property : node.properties) {
        const PropertyInfo* info = table.Find(property.name);
        if (!info) {
            throw LayoutError(source, property.line,
                              "unknown property " + Quoted(property.name) + " of " + node.className);
        }
        for (const Seen& earlier : seen) {
            if (earlier.info == info) {
                throw LayoutError(source, property.line, "duplicate property " + Quoted(property.name));
            }
            if (earlier.info->id == info->id) {
                throw LayoutError(source, property.line,
                                  Quoted(property.name) + " sets what " + Quoted(earlier.info->name) + " set at line " +
                                      std::to_string(earlier.line) + "; give only one of them");
            }
        }
        seen.push_back({info, property.line});
        std::string problem = ValueProblem(*info, property.value);
        if (!problem.empty()) throw LayoutError(source, property.line, problem);
    }
}

}  // namespace

const NamedValue* ValueList::Find(std::string_view name) const {
    for (const NamedValue& v : *this) {
        if (name == v.name) return &v;
    }
    return nullptr;
}

// Searches the parts in order by exact name, case included. Dotted names are compared whole, so
// `Font.Color` is one entry and `Font` alone is not found.
const PropertyInfo* ClassInfo::Find(std::string_view property) const {
    for (const PropertyList& part : parts) {
        for (const PropertyInfo& info : part) {
            if (property == info.name) return &info;
        }
    }
    return nullptr;
}

// Looks the identifier up again in the list that ValueProblem used, so after a successful Check an
// Enum, Color or Cursor is found. The 0 covers an identifier that is not in the list, and
// properties with no list at all.
uint32_t PropertySetting::Named() const {
    const NamedValue* named = info.values.Find(value.text);
    return named ? named->value : 0;
}

bool LayoutSchema::IsFormClass(std::string_view className) {
    constexpr std::string_view prefix = "TForm";
    if (className.size() <= prefix.size() || className.substr(0, prefix.size()) != prefix) return false;
    return std::all_of(className.begin() + prefix.size(), className.end(), [](char c) { return c >= '0' && c <= '9'; });
}

ValueList LayoutSchema::Colors() { return List(kColors); }
ValueList LayoutSchema::Cursors() { return List(kCursors); }

const ClassInfo& LayoutSchema::Form() { return kForm; }

const ClassInfo* LayoutSchema::FindControlClass(std::string_view className) {
    // Returns the address of the table entry itself. The name must match in case, so `tlabel`
    // finds nothing.
    for (const ClassInfo& info : ControlClasses()) {
        if (className == info.name) return &info;
    }
    return nullptr;
}

ClassList LayoutSchema::ControlClasses() { return {kControlClasses, std::size(kControlClasses)}; }

const PropertyInfo* LayoutSchema::Find(std::string_view className, std::string_view property) {
    // Plain `TForm` is accepted for lookups although Check refuses it as a root class. An unknown
    // class and an unknown property both end in nullptr, so the result does not tell them apart.
    const ClassInfo* table = IsFormClass(className) || className == "TForm" ? &kForm : FindControlClass(className);
    return table ? table->Find(property) : nullptr;
}

void LayoutSchema::Check(const LayoutNode& root, std::string_view sourceName) {
    const std::string source(sourceName);
    if (!IsFormClass(root.className)) {
        if (FindControlClass(root.className)) {
            throw LayoutError(source, root.line,
                              "control class " + Quoted(root.className) +
                                  " at the root; the root is the form's own class, e.g. TForm1");
        }
        throw LayoutError(source, root.line, "unknown class " + Quoted(root.className));
    }
    CheckProperties(root, kForm, source);

    std::set<std::string> names = {Lower(root.name)};
    for (const LayoutNode& child : root.children) {
        if (IsFormClass(child.className)) {
            throw LayoutError(source, child.line, "form class " + Quoted(child.className) + " below the root");
        }
        const ClassInfo* table = FindControlClass(child.className);
        if (!table) throw LayoutError(source, child.line, "unknown class " + Quoted(child.className));
        if (!names.insert(Lower(child.name)).second) {
            throw LayoutError(source, child.line, "duplicate object name " + Quoted(child.name));
        }
        CheckProperties(child, *table, source);
        if (!child.children.empty()) {
            const LayoutNode& nested = child.children.front();
            throw LayoutError(source, nested.line,
                              "object " + Quoted(nested.name) + " nested in " + Quoted(child.name) +
                                  "; controls sit directly on the form");
        }
    }
}

}  // namespace vcl
