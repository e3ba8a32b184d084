// When the browser build copies its preferences folder to IndexedDB: after a quiet moment, at the
// latest a while after the first change, and never for nothing.

#include "engine/backend/web/flush_schedule.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct Look {
    double t;
    size_t fingerprint;
    bool due;
};

struct Case {
    const char* name;
    std::vector<Look> looks; // the folder read back as fingerprint 1 at t = 0
};

TEST(FlushSchedule, CopiesAfterAQuietMomentOrAtTheLatestAfterTheMaximumDelay) {
    const Case cases[] = {
        {"nothing changes", {{0.1, 1, false}, {5, 1, false}}},
        {"one write, copied once still for half a second",
         {{0.1, 2, false}, {0.5, 2, false}, {0.7, 2, true}}},
        {"writes in a row make one copy after the last",
         {{0.1, 2, false}, {0.3, 3, false}, {0.7, 3, false}, {0.9, 3, true}}},
        {"a folder that never stands still is copied two seconds after it first changed",
         {{0.1, 2, false},
          {0.5, 3, false},
          {0.9, 4, false},
          {1.3, 5, false},
          {1.7, 6, false},
          {2.0, 7, false},
          {2.2, 8, true}}},
        {"a change undone before the copy needs none", {{0.1, 2, false}, {0.3, 1, false}, {3, 1, false}}},
    };
    for (const Case& c : cases) {
        engine::FlushSchedule schedule{0.5, 2.0};
        schedule.Copied(1);
        for (const Look& look : c.looks)
            EXPECT_EQ(schedule.Due(look.t, look.fingerprint), look.due)
                << c.name << ", at " << look.t << " s";
    }
}

TEST(FlushSchedule, ACopyStartsTheWaitAfresh) {
    engine::FlushSchedule schedule{0.5, 2.0};
    schedule.Copied(1);
    EXPECT_FALSE(schedule.Due(0.1, 2));
    EXPECT_TRUE(schedule.Due(0.7, 2));
    schedule.Copied(2);
    EXPECT_FALSE(schedule.Due(0.8, 2)); // copied: nothing is due any more
    EXPECT_FALSE(schedule.Due(3.0, 3)); // a new change waits its own quiet moment
    EXPECT_TRUE(schedule.Due(3.5, 3));
}

} // namespace
