#pragma once
// A stand-in for a window that carries the tutorial panel: registered under
// the host's form name, it holds the controls the host rules work on (picAD,
// picTools, picFrame, cmdOpenTeach, cmdCloseTeach), counts the runs of its
// Form_Resize and applies the auto-show rule in Form_Load, as the real hosts do.
#include <QDir>

#include "TestSupport.h"
#include "platform/forms/Form.h"
#include "platform/forms/ImageControl.h"
#include "platform/system/Paths.h"
#include "store/MemberContext.h"
#include "tutorial/MovieClock.h"
#include "tutorial/MoviePlayer.h"
#include "tutorial/TeachPanel.h"

class FakeMovieClock : public MovieClock {
public:
    qint64 now() const override { return ms; }
    qint64 ms = 1000;
};

class FixtureHost : public Form {
public:
    // `counter` is the number the host auto-shows with (the editor's kind).
    FixtureHost(const QString& name, int counter) : Form(name), m_counter(counter)
    {
        const TeachHost* row = TeachHostForForm(name);
        panel = new teachpicTeach(this, *row);
        setClientSizeTwips(15390, 11000);
        // Image controls keep their tops in twips exactly.
        auto area = [this](const char* n, int top) {
            auto* w = new ImageControl(this, n);
            w->setStretch(true);
            w->Move(0, top, 15000, 900);
            return w;
        };
        area("picAD", 0);
        area("picTools", row->toolsClosedTop ? row->toolsClosedTop : 1035);
        area("picFrame", row->frameClosedTop ? row->frameClosedTop : 1970);
        open = new ImageControl(this, "cmdOpenTeach");
        close = new ImageControl(this, "cmdCloseTeach");
        for (ImageControl* b : {open, close}) {
            b->setStretch(true);
            b->Move(12135, 30, 1980, 375);
        }
        close->hide();
        connect(open, &ImageControl::Click, panel, &teachpicTeach::Open);
        connect(close, &ImageControl::Click, panel, &teachpicTeach::Close);
        panel->setLayoutCallback([this] { Form_Resize(); });
    }
    void Form_Load() override { panel->AutoShow(m_counter); }
    void Form_Resize() override { ++resizeRuns; }

    teachpicTeach* panel;
    ImageControl* open;
    ImageControl* close;
    int resizeRuns = 0;

private:
    int m_counter;
};

// A member with a settings file, the installed movies, and the host windows
// registered under their names.
class TeachHostTest : public DataRootTest {
protected:
    void SetUp() override
    {
        DataRootTest::SetUp();
        Forms::resetForTests();
        CurrentUser = QStringLiteral("bob");
        ASSERT_TRUE(QDir().mkpath(dataPath("UserData/bob")));
        Paths::setInstallRoot(QStringLiteral(VELMORA_SOURCE_DIR "/resources"));
    }
    void TearDown() override
    {
        Forms::resetForTests();
        Paths::setInstallRoot(QString());
        DataRootTest::TearDown();
    }
    // Registers the host under its name and loads it (running the auto-show).
    FixtureHost* loadHost(const QString& name, int counter)
    {
        Forms::unload(name);
        Forms::registerForm(name, [name, counter] { return new FixtureHost(name, counter); });
        auto* host = dynamic_cast<FixtureHost*>(Forms::load(name));
        if (host)
            host->panel->movie()->setClock(&clock);
        return host;
    }
    FakeMovieClock clock;
};
