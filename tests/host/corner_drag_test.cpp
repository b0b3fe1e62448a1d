// The corner drag's phases over every order of press, Esc, activation and release that a person
// can bring about.
#include <gtest/gtest.h>

#include <string>

#include "model/CornerDrag.h"

using model::CornerDrag;

TEST(CornerDrag, EachOrderOfEventsEndsAsThePersonMeantIt) {
    // Events: L / R a press with the left / another button, E Esc, A an activation, U a release.
    // After the events: whether a drag is in progress, whether the left button holds it, and
    // whether a release then would capture.
    struct Row {
        const char* events;
        bool active, held, releaseCaptures;
    } rows[] = {
        {"", false, false, true},  // a release with no drag still captures, as the design has it
        {"L", true, true, true},      {"R", true, false, true},
        {"LU", false, false, true},   {"LE", false, false, false},  // Esc: the release to come captures nothing
        {"LEU", false, false, true},                                // and only that one release
        {"LEA", false, false, false},  // an activation leaves the abandoned drag's release alone
        {"LA", false, false, true},   {"RA", false, false, true},
        {"E", false, false, true},  // Esc without a drag does nothing
        {"LEL", true, true, true},  // a new press starts afresh
        {"LR", true, false, true},    {"RL", true, true, true},
    };
    for (const Row& r : rows) {
        CornerDrag drag;
        for (const char* e = r.events; *e; ++e) {
            switch (*e) {
                case 'L': drag.Press(true); break;
                case 'R': drag.Press(false); break;
                case 'E': drag.Abandon(); break;
                case 'A': drag.Interrupt(); break;
                case 'U': drag.Release(); break;
                default: FAIL() << "unknown event " << *e;
            }
        }
        const std::string where = std::string("after \"") + r.events + "\"";
        EXPECT_EQ(drag.Active(), r.active) << where;
        EXPECT_EQ(drag.Held(), r.held) << where;
        EXPECT_EQ(drag.Release(), r.releaseCaptures) << where;
        EXPECT_EQ(drag.Now(), CornerDrag::Phase::Idle) << where << ", then a release";
    }
}
