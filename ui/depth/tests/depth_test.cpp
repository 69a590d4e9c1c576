#include <gtest/gtest.h>
TEST(Depth, Builds) {}
