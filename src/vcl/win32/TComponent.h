#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "vcl/core/Types.h"

namespace vcl {

struct PropertyId;
struct PropertySetting;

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

    // Run by the layout loader for each property of the object's layout block, checked already:
    // each class takes the ids of its own group and hands the others to its base class.
    virtual void ApplyProperty(const PropertySetting& setting);
    // Likewise for each event, with a handler of the event's signature.
    virtual void ApplyEvent(PropertyId event, const TEventHandler& handler);

private:
    TComponent* owner_;
    std::string name_;
    std::vector<TComponent*> components_;
};

}  // namespace vcl
