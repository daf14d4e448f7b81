#pragma once
// Helpers shared by every test program.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

#include <memory>

// A fixture with a fresh, empty data root for each test, the member context
// reset and the message-box record cleared.
class DataRootTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Full path below the data root, written with "\" or "/".
    QString dataPath(const QString& relative) const;
    QString root() const { return m_dir->path(); }

private:
    std::unique_ptr<QTemporaryDir> m_dir;
};

// Reads or writes a whole file as bytes (test fixtures and golden files).
QByteArray readFileBytes(const QString& path);
void writeFileBytes(const QString& path, const QByteArray& bytes);

// Path of a file below the calling test folder (tests/<folder>/...).
#define TEST_FILE(rel) (QStringLiteral(VELMORA_TEST_DIR "/") + QStringLiteral(rel))
