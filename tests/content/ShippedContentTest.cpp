// The content the game ships passes the start-up check that stops the game on broken content.
#include <gtest/gtest.h>

#include "content/prefabs/ContentCheck.h"

TEST(ShippedContent, HasNoFaultTheStartUpWouldStopOn) { EXPECT_EQ(gs::content::ContentError(), ""); }
