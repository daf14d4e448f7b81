/*
 * Checks how a serial is read from the machine id file and how a machine code is built from it.
 * The fixture writes an id file into a temporary folder and points MachineId at it;
 * GetVolumeSerial turns the leading hex digits into a signed 32-bit number, and MakeMachineCode
 * takes that number as decimal text.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "TestSupport.h"
#include "platform/system/MachineId.h"
#include "store/MachineIdentity.h"

TEST(MachineIdentity, MachineCodes)
{
    struct Case { const char* serial; const char* code; };
    // The serial stands reversed in the middle of its code, between eight hex digits on either
    // side: "-123" gives 4a5ff7de, 321-, 8ccbe76b.
    const Case cases[] = {
        {"1234567890", "6fb42da00987654321e32e07b6"},
        {"-123", "4a5ff7de321-8ccbe76b"},
        {"1000000000", "0ff89de900000000019d4a8f4b"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MakeMachineCode(QLatin1String(c.serial)), QLatin1String(c.code)) << c.serial;
}

class VolumeSerialTest : public ::testing::Test {
protected:
    // The source path outlives a single test, so it is cleared before m_dir goes away with the
    // folder it points into.
    void TearDown() override { MachineId::setSourcePath(QString()); }
    QString idFile(const QByteArray& content)
    {
        const QString path = m_dir.filePath(QStringLiteral("machine-id"));
        writeFileBytes(path, content);
        return path;
    }
    QTemporaryDir m_dir;
};

TEST_F(VolumeSerialTest, SerialComesFromTheMachineIdOrTheFallback)
{
    struct Case { QByteArray content; bool present; qint32 serial; };
    // The first eight characters decide: ffffff85 is 4294967173, and less 2^32 that is -123.
    const Case cases[] = {
        {"0a1b2c3d4e5f60718293a4b5c6d7e8f9\n", true, 0x0a1b2c3d},
        {"ffffff85aaaaaaaaaaaaaaaaaaaaaaaa\n", true, -123},  // from 2^31 up the serial is negative
        {"00000000ffffffffffffffffffffffff\n", true, 1000000000},  // a zero serial falls back
        {"not-hex-at-all-0000000000000000\n", true, 1000000000},
        {"-1234567", true, 1000000000},  // no sign or blanks in the digits
        {"abc", true, 1000000000},  // too short
        {QByteArray(), false, 1000000000},  // unreadable
    };
    for (const auto& c : cases) {
        // The present cases rewrite one and the same path, so a serial remembered by path would
        // fail here.
        MachineId::setSourcePath(c.present ? idFile(c.content) : m_dir.filePath(QStringLiteral("missing")));
        EXPECT_EQ(GetVolumeSerial(QStringLiteral("c:\\")), c.serial) << c.content.toStdString();
    }
}

TEST_F(VolumeSerialTest, TheSameMachineGivesTheSameCode)
{
    // 0x499602d2 is 1234567890, the first serial in the machine code table.
    MachineId::setSourcePath(idFile("499602d2000000000000000000000000\n"));
    const qint32 serial = GetVolumeSerial(QStringLiteral("c:\\"));
    EXPECT_EQ(serial, 1234567890);
    EXPECT_EQ(MakeMachineCode(QString::number(serial)), QStringLiteral("6fb42da00987654321e32e07b6"));
    EXPECT_EQ(GetVolumeSerial(QStringLiteral("c:\\")), serial);
}
