#include "core/util_stuff.h"

#include <gtest/gtest.h>

TEST(LogTimePrefix, Placeholder) { EXPECT_EQ(LogTimePrefix(QTime(0, 0, 0, 5)), "0:00:00.005"); }
