// Plain value types shared by the class library and the program: colours, cursors, mouse
// buttons, shift state, alignment and the event signatures handlers are bound to.
#pragma once

#include <cstdint>
#include <functional>
#include <variant>

namespace vcl {

class TObject;

// A colour as 0x00BBGGRR, or a system colour (high byte 0xFF, low byte the COLOR_ index).
using TColor = uint32_t;
constexpr TColor clBlack = 0x000000;
constexpr TColor clWhite = 0xFFFFFF;
constexpr TColor clRed = 0x0000FF;
constexpr TColor clGreen = 0x008000;
constexpr TColor clYellow = 0x00FFFF;
constexpr TColor clSilver = 0xC0C0C0;
constexpr TColor clGray = 0x808080;
constexpr TColor clSystemColor = 0xFF000000;
constexpr TColor clBtnFace = clSystemColor | 15;       // COLOR_BTNFACE
constexpr TColor clBtnShadow = clSystemColor | 16;     // COLOR_BTNSHADOW
constexpr TColor clBtnHighlight = clSystemColor | 20;  // COLOR_BTNHIGHLIGHT
constexpr TColor clWindow = clSystemColor | 5;         // COLOR_WINDOW
constexpr TColor clWindowText = clSystemColor | 8;     // COLOR_WINDOWTEXT
constexpr TColor clInfoBk = clSystemColor | 24;        // COLOR_INFOBK
constexpr TColor cl3DDkShadow = clSystemColor | 21;    // COLOR_3DDKSHADOW

enum class TCursor { crDefault, crArrow, crCross, crSizeAll, crHandPoint };
enum class TMouseButton { mbLeft, mbRight, mbMiddle };
enum class TAlign { alNone, alClient };
enum class TFormStyle { fsNormal, fsStayOnTop };
enum class TPosition { poDesigned, poDesktopCenter };
enum class TBorderStyle { bsNone };
enum class TBevelShape { bsBox, bsFrame };
enum class TBevelStyle { bsLowered, bsRaised };
enum class TAlignment { taLeftJustify, taRightJustify, taCenter };

// Which modifier keys and mouse buttons are down during a mouse event.
struct TShiftState {
    bool shift = false, ctrl = false, left = false, right = false, middle = false;
};

using TNotifyEvent = std::function<void(TObject* sender)>;
using TMouseEvent = std::function<void(TObject* sender, TMouseButton button, TShiftState shift, int x, int y)>;
using TMouseMoveEvent = std::function<void(TObject* sender, TShiftState shift, int x, int y)>;
using TCloseQueryEvent = std::function<void(TObject* sender, bool& canClose)>;
using TCanResizeEvent = std::function<void(TObject* sender, int& newWidth, int& newHeight, bool& resize)>;
// A key went down in a form; `key` is the virtual-key code (VK_ESCAPE, ...).
using TKeyEvent = std::function<void(TObject* sender, uint16_t& key, TShiftState shift)>;

// A handler resolved by name from a form's handler table, ready to be stored in an event.
using TEventHandler = std::variant<std::monostate, TNotifyEvent, TMouseEvent, TMouseMoveEvent, TCloseQueryEvent,
                                   TCanResizeEvent, TKeyEvent>;

// The root of every object of the class library; gives handlers a common sender type.
class TObject {
public:
    virtual ~TObject() = default;
};

}  // namespace vcl
