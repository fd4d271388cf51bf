/*
 * Checks that the engine links and its window is 640 wide.
 */
#include <gtest/gtest.h>
#include "engine/director.h"
TEST(Smoke, Builds) { EXPECT_EQ(pn::Director::getInstance()->getWinSize().width, 640); }
