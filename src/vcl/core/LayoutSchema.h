// What a window layout may say: the classes, the properties and events each takes and the values
// each accepts, as constant data. The same descriptions check a layout here (platform-free) and
// route each property to its class's setter when the layout is loaded.
#pragma once

#include "vcl/core/LayoutReader.h"
#include "vcl/core/Types.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace vcl {

enum class PropertyType { Integer, String, Boolean, Enum, Color, Cursor, Event };

// The handler signature an event property binds to, in the order of TEventHandler's alternatives.
enum class EventKind { None, Notify, Mouse, MouseMove, CloseQuery, CanResize, Key };

// The property ids, one enum per setter that handles them. Each setter switches over its enum
// without a default, so an id without a case does not build.
enum class FormProperty : uint8_t {
    Left,
    Top,
    Width,
    Height,
    Caption,
    BorderStyle,
    Color,
    FontName,
    FontHeight,
    FontColor,
    FormStyle,
    Position,
    Visible,
    HorzScrollBarVisible,
    VertScrollBarVisible,
    PixelsPerInch,
};
enum class FormEvent : uint8_t { OnActivate, OnCloseQuery, OnCanResize, OnKeyDown };
enum class ControlProperty : uint8_t { Left, Top, Width, Height, Cursor, Hint, ShowHint, Visible, Align };
enum class ControlEvent : uint8_t { OnClick, OnMouseDown, OnMouseMove, OnMouseUp };
enum class ImageProperty : uint8_t { Picture, Transparent };
enum class SpeedButtonProperty : uint8_t { Caption, Flat };
enum class EditProperty : uint8_t { Text, TabOrder, ReadOnly, FontColor };
enum class BevelProperty : uint8_t { Shape, Style };
enum class TimerProperty : uint8_t { Interval, Enabled };
enum class TimerEvent : uint8_t { OnTimer };
enum class LabelProperty : uint8_t { Caption, Color, Alignment };
enum class MagnifierProperty : uint8_t { Zoom };

// Which of the enums above an id belongs to.
enum class PropertyGroup : uint8_t {
    Form,
    FormEvent,
    Control,
    ControlEvent,
    Image,
    SpeedButton,
    Edit,
    Bevel,
    Timer,
    TimerEvent,
    Label,
    Magnifier,
};
constexpr PropertyGroup GroupOf(FormProperty) { return PropertyGroup::Form; }
constexpr PropertyGroup GroupOf(FormEvent) { return PropertyGroup::FormEvent; }
constexpr PropertyGroup GroupOf(ControlProperty) { return PropertyGroup::Control; }
constexpr PropertyGroup GroupOf(ControlEvent) { return PropertyGroup::ControlEvent; }
constexpr PropertyGroup GroupOf(ImageProperty) { return PropertyGroup::Image; }
constexpr PropertyGroup GroupOf(SpeedButtonProperty) { return PropertyGroup::SpeedButton; }
constexpr PropertyGroup GroupOf(EditProperty) { return PropertyGroup::Edit; }
constexpr PropertyGroup GroupOf(BevelProperty) { return PropertyGroup::Bevel; }
constexpr PropertyGroup GroupOf(TimerProperty) { return PropertyGroup::Timer; }
constexpr PropertyGroup GroupOf(TimerEvent) { return PropertyGroup::TimerEvent; }
constexpr PropertyGroup GroupOf(LabelProperty) { return PropertyGroup::Label; }
constexpr PropertyGroup GroupOf(MagnifierProperty) { return PropertyGroup::Magnifier; }

// One property's id: its group and its value in the group's enum.
struct PropertyId {
    PropertyGroup group;
    uint8_t index;

    template <class E>
    static constexpr PropertyId Of(E id) {
        return {GroupOf(id), static_cast<uint8_t>(id)};
    }
    template <class E>
    constexpr bool Is() const {
        return group == GroupOf(E{});
    }
    template <class E>
    constexpr E As() const {
        return static_cast<E>(index);
    }
    constexpr bool operator==(PropertyId o) const { return group == o.group && index == o.index; }
};

// An identifier a property accepts and the value it stands for (a TColor, a TCursor, an enum).
struct NamedValue {
    const char* name;
    uint32_t value;
};

// A constant list of named values.
struct ValueList {
    const NamedValue* data = nullptr;
    size_t size = 0;
    const NamedValue* begin() const { return data; }
    const NamedValue* end() const { return data + size; }
    // The entry of that name, or nullptr.
    const NamedValue* Find(std::string_view name) const;
    bool operator==(const ValueList& o) const { return data == o.data && size == o.size; }
};

// What a property's value must be, which setter takes it, and for events which handler
// signature it binds to. Two properties with one id set the same field and exclude each other.
struct PropertyInfo {
    const char* name;
    PropertyType type;
    PropertyId id;
    int32_t min;  // Integer range; for a Boolean, 0..0 allows only False
    int32_t max;
    ValueList values;  // the identifiers accepted by Enum, Color and Cursor
    EventKind event;
};

// A constant list of property descriptions.
struct PropertyList {
    const PropertyInfo* data = nullptr;
    size_t size = 0;
    const PropertyInfo* begin() const { return data; }
    const PropertyInfo* end() const { return data + size; }
};

// The classes a layout may create below its form.
enum class ControlClass : uint8_t { Image, SpeedButton, Edit, Bevel, Timer, Label, Magnifier };

// One class's description: its layout name and its properties, in up to three shared parts.
struct ClassInfo {
    const char* name;
    ControlClass kind;  // unused for the form's own description
    PropertyList parts[3];

    // The property of that name, or nullptr.
    const PropertyInfo* Find(std::string_view property) const;
};

// A constant list of class descriptions.
struct ClassList {
    const ClassInfo* data = nullptr;
    size_t size = 0;
    const ClassInfo* begin() const { return data; }
    const ClassInfo* end() const { return data + size; }
};

// One checked property of a layout, as its class's setter receives it.
struct PropertySetting {
    const PropertyInfo& info;
    const LayoutValue& value;

    template <class E>
    bool Is() const {
        return info.id.Is<E>();
    }
    template <class E>
    E Id() const {
        return info.id.As<E>();
    }
    int32_t Int() const { return value.integer; }
    bool Bool() const { return value.boolean; }
    const std::string& Text() const { return value.text; }
    // The value an Enum, Color or Cursor identifier stands for.
    uint32_t Named() const;
    template <class E>
    E Enum() const {
        return static_cast<E>(Named());
    }
    TColor Color() const { return Named(); }
};

// Knows which classes a layout may contain and which properties and values each accepts.
class LayoutSchema {
public:
    // Throws LayoutError (with the offending line) for an unknown class, property, a value of the
    // wrong kind or out of range, a duplicate property or object name, a second property setting
    // what an earlier one set (Width and ClientWidth), a form class nested below the root, a
    // control class at the root.
    static void Check(const LayoutNode& root, std::string_view sourceName);

    // The property's description for a class, or nullptr. For the root, pass the class "TForm"
    // (a form class such as "TForm1" finds the same).
    static const PropertyInfo* Find(std::string_view className, std::string_view property);

    // The description of the form, and of a control class (nullptr for any other name).
    static const ClassInfo& Form();
    static const ClassInfo* FindControlClass(std::string_view className);
    // Every control class's description.
    static ClassList ControlClasses();

    // True for a form's own class: "TForm" followed by one or more digits.
    static bool IsFormClass(std::string_view className);

    // Colour identifiers accepted and cursor identifiers accepted.
    static ValueList Colors();
    static ValueList Cursors();
};

}  // namespace vcl
