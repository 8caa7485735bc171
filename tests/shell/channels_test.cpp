#include <gtest/gtest.h>

#include "shell/channels.h"

TEST(Channels, TextModeWhenNoProtocolFlag) {
    XboardMode = false;
    UciMode = false;
    EXPECT_TRUE(TextMode());
    XboardMode = true;
    EXPECT_FALSE(TextMode());
    XboardMode = false;
}
