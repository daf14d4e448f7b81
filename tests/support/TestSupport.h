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

// The body of a test program's main(): a QApplication on the offscreen
// platform (no display needed) unless the environment names another, or on
// `platform` when given (such as "offscreen:configfile=..."), message boxes
// that never block, and a data root that is never the user's own; then every
// test. A program that needs its own platform has a main() that calls this.
int RunTestProgram(int argc, char** argv, const QByteArray& platform = {});

// Reads or writes a whole file as bytes (test fixtures and golden files).
QByteArray readFileBytes(const QString& path);
void writeFileBytes(const QString& path, const QByteArray& bytes);

// Path of a file below the calling test folder (tests/<folder>/...).
#define TEST_FILE(rel) (QStringLiteral(VELMORA_TEST_DIR "/") + QStringLiteral(rel))
