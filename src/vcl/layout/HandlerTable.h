#pragma once

#include <initializer_list>
#include <string>
#include <variant>
#include <vector>

#include "vcl/core/Types.h"

namespace vcl {

// A form class's published handlers: each name in its layout's OnXxx lines maps to one member
// function here. Bind turns a name into a callable bound to one form instance.
template <class Form>
class HandlerTable {
public:
    using Notify = void (Form::*)(TObject*);
    using Mouse = void (Form::*)(TObject*, TMouseButton, TShiftState, int, int);
    using MouseMove = void (Form::*)(TObject*, TShiftState, int, int);
    using CloseQuery = void (Form::*)(TObject*, bool&);
    using CanResize = void (Form::*)(TObject*, int&, int&, bool&);
    using Key = void (Form::*)(TObject*, uint16_t&, TShiftState);
    using Method = std::variant<Notify, Mouse, MouseMove, CloseQuery, CanResize, Key>;
    struct Entry {
        const char* name;
        Method method;
    };

    HandlerTable(std::initializer_list<Entry> entries) : entries_(entries) {}

    // The handler of that name bound to `form`, or an empty handler when there is none.
    TEventHandler Bind(Form* form, const std::string& name) const {
        for (const Entry& e : entries_) {
            if (name != e.name) continue;
            return std::visit([form](auto method) { return Wrap(form, method); }, e.method);
        }
        return {};
    }

private:
    static TEventHandler Wrap(Form* f, Notify m) {
        return TNotifyEvent([f, m](TObject* s) { (f->*m)(s); });
    }
    static TEventHandler Wrap(Form* f, Mouse m) {
        return TMouseEvent(
            [f, m](TObject* s, TMouseButton b, TShiftState sh, int x, int y) { (f->*m)(s, b, sh, x, y); });
    }
    static TEventHandler Wrap(Form* f, MouseMove m) {
        return TMouseMoveEvent([f, m](TObject* s, TShiftState sh, int x, int y) { (f->*m)(s, sh, x, y); });
    }
    static TEventHandler Wrap(Form* f, CloseQuery m) {
        return TCloseQueryEvent([f, m](TObject* s, bool& c) { (f->*m)(s, c); });
    }
    static TEventHandler Wrap(Form* f, CanResize m) {
        return TCanResizeEvent([f, m](TObject* s, int& w, int& h, bool& r) { (f->*m)(s, w, h, r); });
    }
    static TEventHandler Wrap(Form* f, Key m) {
        return TKeyEvent([f, m](TObject* s, uint16_t& k, TShiftState sh) { (f->*m)(s, k, sh); });
    }

    std::vector<Entry> entries_;
};

}  // namespace vcl
