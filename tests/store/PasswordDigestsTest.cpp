/*
 * Pins the password digests to known values and checks that LoginDigest equals PasswordDigest
 * followed by LoginDigestFromMd5.
 */
#include <gtest/gtest.h>

#include "store/PasswordDigests.h"

TEST(PasswordDigests, KnownDigests)
{
    // Worked out independently from the MD5 of each password.
    const struct {
        QString password;
        const char* md5;
        const char* login;
    } cases[] = {
        {QStringLiteral("demo123"), "62cc2d8b4bf2d8728120d052163a77df", "6538120d052163a77df62cc2d8b4bf2d87234"},
        {QStringLiteral("abc123"), "e99a18c428cb38d5f260853678922e03", "813f260853678922e03e99a18c428cb38d502"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PasswordDigest(c.password), QLatin1String(c.md5));
        EXPECT_EQ(LoginDigestFromMd5(QLatin1String(c.md5)), QLatin1String(c.login));
        EXPECT_EQ(LoginDigest(c.password), QLatin1String(c.login));
    }
    // Blanks are part of the password.
    EXPECT_NE(LoginDigest(QStringLiteral(" demo123")), LoginDigest(QStringLiteral("demo123")));
}
