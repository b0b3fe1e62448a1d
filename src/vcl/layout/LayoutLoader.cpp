/*
 * Turns a layout's text into a live form. Load fetches the text from the program's resources for
 * LoadText, which parses and checks the whole of it before touching the form. It then sets the
 * form's own properties and events, creates the children in layout order and aligns them last. A
 * failure while applying leaves the form partly built.
 */
#include "vcl/layout/LayoutLoader.h"

#include <windows.h>

#include <type_traits>
#include <variant>

#include "vcl/win32/Exceptions.h"
#include "vcl/win32/ProgramResource.h"
#include "vcl/core/LayoutReader.h"
#include "vcl/core/LayoutSchema.h"
#include "vcl/win32/TBevel.h"
#include "vcl/win32/TEdit.h"
#include "vcl/win32/TForm.h"
#include "vcl/win32/TImage.h"
#include "vcl/win32/TLabel.h"
#include "vcl/win32/TMagnifier.h"
#include "vcl/win32/TSpeedButton.h"
#include "vcl/win32/TTimer.h"

namespace vcl {

namespace {

// An event's kind is the index of the handler type it takes in TEventHandler.
template <EventKind kind, class Handler>
constexpr bool KindTakes =
    std::is_same_v<std::variant_alternative_t<static_cast<size_t>(kind), TEventHandler>, Handler>;
// LoadText compares a handler's variant index with the numeric EventKind, so both lists must keep
// the same order; reordering one alone stops the build here.
static_assert(KindTakes<EventKind::None, std::monostate> && KindTakes<EventKind::Notify, TNotifyEvent> &&
              KindTakes<EventKind::Mouse, TMouseEvent> && KindTakes<EventKind::MouseMove, TMouseMoveEvent> &&
              KindTakes<EventKind::CloseQuery, TCloseQueryEvent> && KindTakes<EventKind::CanResize, TCanResizeEvent> &&
              KindTakes<EventKind::Key, TKeyEvent>);

// A new object of a control class, owned by the form.
TComponent* Create(ControlClass kind, TForm* form) {
    switch (kind) {
        case ControlClass::Image: return new TImage(form);
        case ControlClass::SpeedButton: return new TSpeedButton(form);
        case ControlClass::Edit: return new TEdit(form);
        case ControlClass::Bevel: return new TBevel(form);
        case ControlClass::Timer: return new TTimer(form);
        case ControlClass::Label: return new TLabel(form);
        case ControlClass::Magnifier: return new TMagnifier(form);
    }
    // LoadText uses the result without a null test, so a new control class needs its own case
    // above.
    return nullptr;
}

std::string Where(const std::string& source, int line) { return source + ":" + std::to_string(line) + ": "; }

}  // namespace

void LayoutLoader::Load(TForm& form, const std::string& className) {
    const std::string_view text = ProgramResource::Data(className);
    if (text.empty()) throw ELayoutError("The layout of " + className + " is missing from the program");
    LoadText(form, text, className, className + ".form");
}

void LayoutLoader::LoadText(TForm& form, std::string_view text, const std::string& className,
                            const std::string& source) {
    LayoutNode root;
    try {
        root = LayoutReader::Parse(text, source);
        LayoutSchema::Check(root, source);
    } catch (const LayoutError& e) {
        throw ELayoutError(e.what());
    }
    if (root.className != className)
        throw ELayoutError(Where(source, root.line) + "the layout is of " + root.className + ", not of " + className);

    // Every name and value below was accepted by the check against the same descriptions.
    const auto apply = [&](TComponent& target, const ClassInfo& info, const LayoutNode& node) {
        for (const LayoutProperty& p : node.properties) {
            const PropertyInfo& property = *info.Find(p.name);
            TEventHandler handler;
            if (property.type == PropertyType::Event) {
                handler = form.ResolveHandler(p.value.text);
                if (std::holds_alternative<std::monostate>(handler))
                    throw ELayoutError(Where(source, p.line) + "unknown handler '" + p.value.text + "' for " + p.name +
                                       " of " + form.Name());
                // A property of kind Mouse needs index 2; a name that resolves to a TNotifyEvent
                // has index 1 and is refused before ApplyEvent sees it.
                if (handler.index() != static_cast<size_t>(property.event))
                    throw ELayoutError(Where(source, p.line) + "handler '" + p.value.text + "' does not fit " + p.name);
            }
            // Only the setters run inside this try: their errors lack a line, while the handler
            // errors above already carry one and must not get a second prefix.
            try {
                if (property.type == PropertyType::Event)
                    target.ApplyEvent(property.id, handler);
                else
                    target.ApplyProperty(PropertySetting{property, p.value});
            } catch (const Exception& e) {
                throw ELayoutError(Where(source, p.line) + e.Message());
            }
        }
    };

    // Named before its properties are applied, since the unknown-handler error quotes form.Name().
    form.SetName(root.name);
    apply(form, LayoutSchema::Form(), root);
    for (const LayoutNode& child : root.children) {
        const ClassInfo& info = *LayoutSchema::FindControlClass(child.className);
        TComponent* component = Create(info.kind, &form);
        // A component that is no TControl gets no parent and stays out of controls_, but is still
        // named and given its properties.
        if (auto* control = dynamic_cast<TControl*>(component)) {
            control->SetParent(&form);
            form.controls_.push_back(control);
        }
        component->SetName(child.name);
        apply(*component, info, child);
    }
    // Runs once, after the form and its children have their final properties.
    form.AlignControls();
}

}  // namespace vcl
