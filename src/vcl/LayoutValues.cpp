/*
 * Turns a layout's colour and cursor identifiers into the library's values by exact,
 * case-sensitive comparison; a name that is not listed gives a fallback value instead of an error.
 */
#include "vcl/LayoutValues.h"

#include <utility>

namespace vcl::layout_values {

TColor Color(const std::string& name) {
    static const std::pair<const char*, TColor> kColors[] = {
        {"clBtnFace", clBtnFace},     {"clWindow", clWindow},     {"clWindowText", clWindowText},
        {"clBtnShadow", clBtnShadow}, {"clBtnHighlight", clBtnHighlight},
        {"clBlack", clBlack},         {"clWhite", clWhite},       {"clRed", clRed},
        {"clGreen", clGreen},         {"clYellow", clYellow},     {"clSilver", clSilver},
        {"clGray", clGray},           {"clInfoBk", clInfoBk},
    };
    for (const auto& [n, c] : kColors)
        if (name == n) return c;
    // A name without a row in the table comes out black, so a colour added to the schema needs a
    // row here too.
    return clBlack;
}

TCursor Cursor(const std::string& name) {
    if (name == "crArrow") return TCursor::crArrow;
    if (name == "crCross") return TCursor::crCross;
    if (name == "crSizeAll") return TCursor::crSizeAll;
    if (name == "crHandPoint") return TCursor::crHandPoint;
    return TCursor::crDefault;
}

}  // namespace vcl::layout_values
