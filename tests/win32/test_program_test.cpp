// The test program itself: a failed check is reported as a failure and the
// run goes on to its summary. These run only from their own test entry, which
// expects exactly this outcome; the ordinary groups skip disabled tests.
#include <gtest/gtest.h>

namespace {

TEST(TestProgram, DISABLED_AFailedCheckIsReported) { EXPECT_EQ(1 + 1, 3) << "this failure is expected"; }

TEST(TestProgram, DISABLED_TheRunGoesOnAfterIt) { SUCCEED(); }

}  // namespace
