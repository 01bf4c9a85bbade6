// The presenter's strip workers: every row of a job is handed out exactly
// once, whatever the strip size, row count and number of helpers, job after
// job.
#include <gtest/gtest.h>

#include <atomic>
#include <vector>

#include "plugins/glide/glide3x/present_strips.h"

namespace {

TEST(StripWorkers, EveryRowIsDoneExactlyOnceInEveryJob)
{
    const struct {
        int helpers, rows, stripRows;
    } cases[] = {{0, 480, 32}, {3, 480, 32}, {3, 1, 32}, {2, 33, 32}, {3, 768, 1}, {1, 5, 100}, {3, 600, 7}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.helpers << " helpers, " << c.rows << " rows in strips of "
                                          << c.stripRows);
        glide3x::StripWorkers workers(c.helpers);
        for (int job = 0; job < 50; ++job) {
            std::vector<std::atomic<int>> done(static_cast<size_t>(c.rows));
            workers.Run(c.rows, c.stripRows, [&](int first, int end) {
                EXPECT_LE(end - first, c.stripRows);
                for (int y = first; y < end; ++y)
                    done[static_cast<size_t>(y)].fetch_add(1);
            });
            int wrong = 0;
            for (const std::atomic<int>& d : done)
                wrong += d.load() != 1;
            ASSERT_EQ(wrong, 0) << "job " << job;
        }
    }
}

TEST(StripWorkers, NoRowsMeansNoCall)
{
    glide3x::StripWorkers workers(2);
    bool called = false;
    workers.Run(0, 32, [&](int, int) { called = true; });
    EXPECT_FALSE(called);
}

}  // namespace
