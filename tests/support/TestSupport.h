#pragma once
// Helpers shared by every test program.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QColor>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>
#include <string>

class QWidget;

// How long a test waits for a page of the web engine. The first page starts
// the engine, which takes most of a minute on a loaded machine; every wait
// ends as soon as what it waits for is there, so a quiet run is no slower.
inline constexpr int kEnginePageMs = 120000;

// How long a test waits for a window to take a new size: on a real display
// the window system answers a resize later, not within the call.
inline constexpr int kWindowMs = 5000;

// A fixture with a fresh, empty data root for each test, the member context
// reset and the message-box record cleared.
class DataRootTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Full path below the data root, written with "\" or "/".
    QString dataPath(const QString& relative) const;
    QString root() const { return m_dir->path(); }
    // A picture of one colour written below the data root ("pictures/<name>"),
    // in the format its suffix names; its full path.
    QString picture(const QString& name, QSize size, QColor colour = Qt::darkCyan) const;

private:
    std::unique_ptr<QTemporaryDir> m_dir;
};

// Reads or writes a whole file as bytes (test fixtures and golden files).
QByteArray readFileBytes(const QString& path);
// A picture of one colour, as a PNG file's bytes: what a test's own server
// answers for a picture at the size the picture has on the real site.
QByteArray PngBytes(QSize size);
void writeFileBytes(const QString& path, const QByteArray& bytes);

// Turns the mouse wheel over the middle of `over` by `delta` (120 a notch,
// negative towards the member), as the mouse sends it to the control there.
void TurnWheel(QWidget* over, int delta);

// Resizes `window` to `size` and, for a shown window, waits for the window
// system's answer (its resize event, after the round trip) and until the
// window has the size it takes (the asked one within its smallest and
// largest) and has laid itself out for it. False when it has not within
// kWindowMs.
bool ResizeAndWait(QWidget* window, const QSize& size);

// The names of the visible controls of `window` that `panel` lies over: the
// standard controls and the pictures that show the hand of a button, each as
// much of it as shows through the boxes it lies in.
QStringList ControlsUnder(QWidget* window, const QWidget* panel);

// Ends the test program, naming `what`, when it has not come back (the guard
// is not destroyed) within `seconds`: a call that stalls would otherwise hold
// the run until the CI's own limit without saying where. Only a hang misses
// the default, on any machine.
class StallGuard {
public:
    explicit StallGuard(std::string what, int seconds = 120);
    ~StallGuard();
    StallGuard(const StallGuard&) = delete;
    StallGuard& operator=(const StallGuard&) = delete;

private:
    struct State;
    std::unique_ptr<State> m_state;
};

// Path of a file below the calling test folder (tests/<folder>/...).
#define TEST_FILE(rel) (QStringLiteral(VELMORA_TEST_DIR "/") + QStringLiteral(rel))
