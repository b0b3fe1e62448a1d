/*
 * Keeps the ownership tree: a component enters its owner's list when constructed and leaves it
 * when destroyed, and an owner deletes what is still listed.
 */
#include "vcl/TComponent.h"

#include <algorithm>

namespace vcl {

TComponent::TComponent(TComponent* owner) : owner_(owner) {
    if (owner_) owner_->components_.push_back(this);
}

TComponent::~TComponent() {
    while (!components_.empty()) {
        TComponent* last = components_.back();
        components_.pop_back();
        // Without an owner, the child's destructor does not search this list, which it has already
        // left.
        last->owner_ = nullptr;
        delete last;
    }
    if (owner_) {
        auto& list = owner_->components_;
        list.erase(std::remove(list.begin(), list.end(), this), list.end());
    }
}

TComponent* TComponent::FindComponent(std::string_view name) const {
    for (TComponent* c : components_)
        if (c->name_ == name) return c;
    return nullptr;
}

bool TComponent::ApplyProperty(const LayoutProperty&) { return false; }

bool TComponent::ApplyEvent(const std::string&, const TEventHandler&) { return false; }

}  // namespace vcl
