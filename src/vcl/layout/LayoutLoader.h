#pragma once

#include <string>
#include <string_view>

namespace vcl {

class TForm;

// Builds a form from its layout: reads the text and checks it against the class descriptions,
// creates the controls in order on the form, hands every property to the setter of the class
// that takes it and binds every OnXxx = Name through the form's handlers. Every failure is an
// ELayoutError that names the layout's line.
class LayoutLoader {
public:
    // The layout stored in the program as RCDATA named after the form's class.
    static void Load(TForm& form, const std::string& className);
    // A layout given as text; `source` names it in errors.
    static void LoadText(TForm& form, std::string_view text, const std::string& className, const std::string& source);
};

}  // namespace vcl
