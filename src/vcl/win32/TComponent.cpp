/*
 * Keeps the ownership tree: a component enters its owner's list when built and leaves it when
 * destroyed, so it can be freed directly or along with its owner. The last two methods end the
 * chain of property and event setters by throwing.
 */
#include "vcl/win32/TComponent.h"

#include <algorithm>

#include "vcl/win32/Exceptions.h"
#include "vcl/core/LayoutSchema.h"

namespace vcl {

TComponent::TComponent(TComponent* owner) : owner_(owner) {
    if (owner_) owner_->components_.push_back(this);
}

TComponent::~TComponent() {
    while (!components_.empty()) {
        TComponent* last = components_.back();
        components_.pop_back();
        // Already off the list and with no owner, the child's destructor does not touch this list
        // again.
        last->owner_ = nullptr;
        delete last;
    }
    if (owner_) {
        auto& list = owner_->components_;
        list.erase(std::remove(list.begin(), list.end(), this), list.end());
    }
}

TComponent* TComponent::FindComponent(std::string_view name) const {
    // Searches direct children only; the earliest created wins among equal names.
    for (TComponent* c : components_)
        if (c->name_ == name) return c;
    return nullptr;
}

// Reached only when a class's description lists a group that its class has no setter for.
void TComponent::ApplyProperty(const PropertySetting& setting) {
    throw Exception(std::string("no setter for ") + setting.info.name + " in this class");
}

void TComponent::ApplyEvent(PropertyId, const TEventHandler&) {
    throw Exception("no setter for this event in this class");
}

}  // namespace vcl
