// The login's rules that need no window.
#include <gtest/gtest.h>

#include "shell/LoginRules.h"

namespace {

TEST(LoginRules, AHostPrefixIsOneHostLabel)
{
    struct Case {
        const char* prefix;
        bool label;
    };
    const Case cases[] = {
        {"www1001", true},
        {"WWW-7", true},
        {"a", true},
        {"", false},
        {"www1001.other", false},
        {"other.localhost:18942/x?", false},
        {"www 1", false},
        {"www@host", false},
        {"www\\1", false},
        {"中文", false},
        {"www1001\r", false},
    };
    // The prefix is decoded from UTF-8 first, so the Chinese row reaches the rule as two
    // characters outside ASCII and not as six raw bytes.
    for (const Case& c : cases)
        EXPECT_EQ(IsHostLabel(QString::fromUtf8(c.prefix)), c.label) << c.prefix;
    // 63 characters is the longest label accepted, 64 already too long.
    EXPECT_TRUE(IsHostLabel(QString(63, 'a')));
    EXPECT_FALSE(IsHostLabel(QString(64, 'a')));
}

}  // namespace
