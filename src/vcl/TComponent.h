#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "vcl/Types.h"

namespace vcl {

struct LayoutProperty;

// An object with a name that owns the components created with it as owner and frees them,
// last created first, when it is freed itself.
class TComponent : public TObject {
public:
    explicit TComponent(TComponent* owner);
    ~TComponent() override;
    TComponent(const TComponent&) = delete;
    TComponent& operator=(const TComponent&) = delete;

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    TComponent* Owner() const { return owner_; }
    TComponent* FindComponent(std::string_view name) const;

    // Takes one property of a layout; false when this class has no such property.
    virtual bool ApplyProperty(const LayoutProperty& property);
    // Takes a handler for an event property; false when this class has no such event or the
    // handler has another signature.
    virtual bool ApplyEvent(const std::string& event, const TEventHandler& handler);

private:
    TComponent* owner_;
    std::string name_;
    std::vector<TComponent*> components_;
};

}  // namespace vcl
