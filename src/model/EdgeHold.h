// How a corner stays on the edge it snapped to while the hand wavers: the program's own windows
// cover the pixels beside a corner once it is on an edge (the frame's ring lies just outside
// the capture, the tile over its own corner), so the edge is not looked for again until the
// hand has pulled the corner farther than the reach from it. Platform-free and tested natively.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <optional>

#include "model/EdgeSnap.h"

namespace model {

// One axis of a corner held on an edge.
class EdgeHold {
public:
    // The edge held for a corner the hand puts at `position`, when one is held and the hand is
    // within EdgeSnap::kReach of it; otherwise the hold ends and nothing is returned.
    std::optional<int32_t> For(int32_t position) {
        if (held_ && std::llabs(int64_t(position) - *held_) <= EdgeSnap::kReach) return held_;
        held_.reset();
        return std::nullopt;
    }
    // What the rule found for the corner: an edge it snapped to is held from now on.
    void Take(const EdgeSnap::Axis& found) {
        if (found.snapped) held_ = found.value;
    }
    void Let() { held_.reset(); }

private:
    std::optional<int32_t> held_;
};

}  // namespace model
