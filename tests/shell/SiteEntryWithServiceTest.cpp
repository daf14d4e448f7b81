#include <QDir>
#include <QEvent>
#include <QHash>
#include <QFile>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTest>

#include <stdexcept>

#include "AccountServiceFixture.h"
#include "DemoMember.h"
#include "TestSupport.h"
#include "platform/forms/Controls.h"
#include "platform/forms/WaitPanel.h"
#include "shell/frmMain.h"
#include "site/HomePage.h"
#include "site/SiteModel.h"
#include "site/SitePageFiles.h"
#include "store/RecordTable.h"

namespace {

using localservice::Fault;

// Records the wait panel's showing and hiding in order, and how many
// messages had been shown when it was hidden.
struct ShowHideLog : QObject {
    QStringList events;
    QList<qsizetype> messagesAtHide;
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Show) {
            events << "show";
        } else if (e->type() == QEvent::Hide) {
            events << "hide";
            messagesAtHide << MsgBox::shown().size();
        }
        return false;
    }
};

class SiteEntryTest : public AccountServiceTest {
protected:
    void SetUp() override
    {
        AccountServiceTest::SetUp();
        ResetSiteModel();
        LogInDemoMember(*server);
        // The builder window: a stand-in with its sub-domain box.
        Forms::registerForm("frm网店官网", [] {
            auto* f = new Form("frm网店官网");
            (new QLineEdit(f))->setObjectName("txtDomainName");
            return f;
        });
        Forms::load("frmLogin");
        main = qobject_cast<frmMain*>(Forms::show("frmMain"));
        ASSERT_NE(main, nullptr);
        main->picNetToService->installEventFilter(&panelLog);
        onModal = [this](Form& f) {
            panelAtModal = panelLog.events;
            return 0;
        };
        MsgBox::clear();
    }
    void TearDown() override
    {
        ResetSiteModel();
        AccountServiceTest::TearDown();
    }
    QString siteFile() const { return Paths::resolve(UserDataPath, "site.dat"); }

    frmMain* main = nullptr;
    ShowHideLog panelLog;
    QStringList panelAtModal;
};

TEST_F(SiteEntryTest, TheSiteIsDownloadedBeforeTheBuilderOpens)
{
    QTest::mouseClick(main->labShopSite, Qt::LeftButton);
    EXPECT_TRUE(MsgBox::shown().isEmpty()) << MsgBox::last().text.toStdString();
    EXPECT_EQ(modalSeen, QStringList{"frm网店官网"});
    EXPECT_EQ(panelAtModal, (QStringList{"show", "hide"}));
    EXPECT_TRUE(QFile::exists(siteFile()));
    ASSERT_EQ(SiteInfo.size(), 4);
    EXPECT_EQ(SiteInfo[0].size(), 372);
    EXPECT_EQ(GoodsType[0][0], "新品上架");
    EXPECT_EQ(HotInfo[0][0], "热点关注");
    EXPECT_EQ(CurrentGoodsType, 0);
}

// A power loss can leave a page of the temp folder mixing two versions (its
// writes are not forced to disk): every page the builder shows is written
// whole again before the builder opens.
TEST_F(SiteEntryTest, PagesAPowerLossLeftMixedAreWrittenAgainBeforeTheBuilderOpens)
{
    QStringList pages;
    for (int n = 0; n <= 33; ++n)
        pages << QString::number(n);
    pages << "b" << "b1" << "b2" << "b3";
    QDir().mkpath(UserDataPath + "/temp");
    for (const QString& page : pages)
        writeFileBytes(SitePagePath(page), "<html>\r<head><title>new</title>\r<body>old tail of the page before</bo");
    QHash<QString, QByteArray> atOpening;
    onModal = [&](Form&) {
        for (const QString& page : pages)
            atOpening[page] = readFileBytes(SitePagePath(page));
        return 0;
    };
    QTest::mouseClick(main->labShopSite, Qt::LeftButton);
    ASSERT_EQ(modalSeen, QStringList{"frm网店官网"});
    // What the site's tables give, written again now.
    RebuildAreaPages();
    for (const QString& page : pages) {
        EXPECT_FALSE(atOpening[page].contains("old tail")) << page.toStdString();
        EXPECT_EQ(atOpening[page], readFileBytes(SitePagePath(page))) << page.toStdString();
    }
}

// The service cannot be reached, or answers with no site at all: the builder
// stays closed, as it would find nothing to show.
TEST_F(SiteEntryTest, FailuresAreToldAndTheBuilderStaysClosed)
{
    const struct {
        Fault fault;
        QString message;  // the start of the message shown
    } cases[] = {
        {{Fault::Kind::Refusal, "GetSiteInfo", 500, 0, "Error_0001", 1}, "抱歉！遇到意外错误，请您稍后再试。"},
        {{Fault::Kind::Refusal, "GetSiteInfo", 500, 0, "ok_0001_x", 1}, "抱歉！遇到意外错误，请您稍后再试。"},
        {{Fault::Kind::DescriptionNotFound, "shopwebser001", 404, 0, "", 1}, "抱歉，网络繁忙，请您稍后再试..."},
        {{Fault::Kind::Delay, "GetSiteInfo", 500, 3000, "", 1}, "抱歉，网络繁忙，请稍后再试..."},
        {{Fault::Kind::SoapFault, "GetSiteInfo", 500, 0, "server exploded", 1}, "错误:"},
        {{Fault::Kind::TruncatedBody, "GetSiteInfo", 500, 0, "", 1}, "错误:"},
        {{Fault::Kind::HttpStatus, "GetSiteInfo", 502, 0, "", 1}, "错误:"},
    };
    Http::setTimeouts({1000, 1000});
    const QByteArray earlier = "an earlier download";
    writeFileBytes(siteFile(), earlier);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message.toStdString());
        MsgBox::clear();
        modalSeen.clear();
        panelLog.events.clear();
        panelLog.messagesAtHide.clear();
        server->faults().add(c.fault);
        QTest::mouseClick(main->labShopSite, Qt::LeftButton);
        ASSERT_EQ(MsgBox::shown().size(), 1);
        EXPECT_TRUE(MsgBox::last().text.startsWith(c.message)) << MsgBox::last().text.toStdString();
        if (c.message == "错误:") {
            // The member reads Chinese: after the error number a sentence of
            // it, and the transport's own words only after that, in brackets.
            const QString text = MsgBox::last().text;
            qsizetype at = c.message.size();
            while (at < text.size() && text[at].isDigit())
                ++at;
            const QString sentence = text.mid(at).section(QStringLiteral("（"), 0, 0);
            EXPECT_FALSE(sentence.isEmpty()) << text.toStdString();
            EXPECT_FALSE(sentence.contains(QRegularExpression(QStringLiteral("[A-Za-z]")))) << text.toStdString();
        }
        EXPECT_EQ(MsgBox::last().title, "提示");
        EXPECT_TRUE(modalSeen.isEmpty());  // neither the builder nor the network-error window
        EXPECT_EQ(panelLog.events, (QStringList{"show", "hide"}));
        // Gone before the message, not behind it until it is answered.
        EXPECT_EQ(panelLog.messagesAtHide, QList<qsizetype>{0});
        EXPECT_TRUE(main->picNetToService->isHidden());
        EXPECT_EQ(readFileBytes(siteFile()), earlier);
        EXPECT_TRUE(SiteInfo.isEmpty());
        server->faults().clear();
    }
}

// The service answers with a site the program cannot read: the builder
// opens all the same, from the site this computer kept or a new one, the
// member told once that publishing will replace the site on the service.
// Otherwise he could never publish again.
TEST_F(SiteEntryTest, ASiteThatCannotBeReadOpensTheBuilderOnce)
{
    // A site of one SiteInfo table in wire form: enough to load.
    const QString site = "OK_0001_" + ToWireText(BuildTableText(MakeTable(1, 372), "SiteInfo"));
    // Whole, but its SiteInfo would take 40 million cells.
    const QString pastTheBound =
        "OK_0001_" + ToWireText(QString("</F>").repeated(10000) + QString("<//R>").repeated(4001) + "SiteInfo<///T>");
    const QString keptMessage = "抱歉！服务上的网站数据无法读取，可能已经损坏。这里显示的是本机上次保存的网站；"
                                "您发布网站时，服务上的网站将换成这里显示的内容。";
    const QString newMessage = "抱歉！服务上的网站数据无法读取，可能已经损坏，本机也没有保存过网站。这里显示的是一个新的网站；"
                               "您发布网站时，服务上的网站将换成这里显示的内容。";
    Table keptInfo = MakeTable(1, 372);
    keptInfo[0][37] = "本机保存的文字";
    const struct {
        const char* name;
        QString answer;
        bool keptCopy;  // site.dat holds a site; otherwise what it holds does not load
    } cases[] = {
        {"a table cut short", site + "a table cut sh", true},
        {"no tables at all", "OK_0001_no tables at all", false},
        {"nothing", "OK_0001_", true},
        {"no SiteInfo", "OK_0001_" + ToWireText(BuildTableText(MakeTable(16, 3), "HotInfo")), false},
        {"a table past the cell bound", pastTheBound, true},
        {"a table past the cell bound, nothing kept", pastTheBound, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ResetSiteModel();
        MsgBox::clear();
        modalSeen.clear();
        panelLog.events.clear();
        panelAtModal.clear();
        if (c.keptCopy)
            ASSERT_TRUE(SaveDataFile(BuildTableText(keptInfo, "SiteInfo"), siteFile()));
        else
            writeFileBytes(siteFile(), "an earlier download");
        const QByteArray kept = readFileBytes(siteFile());
        server->faults().add(Fault{Fault::Kind::Refusal, "GetSiteInfo", 500, 0, c.answer, 1});
        QTest::mouseClick(main->labShopSite, Qt::LeftButton);
        ASSERT_EQ(MsgBox::shown().size(), 1);
        EXPECT_EQ(MsgBox::last().text, c.keptCopy ? keptMessage : newMessage);
        EXPECT_EQ(modalSeen, QStringList{"frm网店官网"});
        EXPECT_EQ(panelAtModal, (QStringList{"show", "hide"}));
        ASSERT_EQ(SiteInfo.size(), 4);
        EXPECT_EQ(SiteInfo[0][37], c.keptCopy ? "本机保存的文字" : "");
        // The copy stays what this computer kept: nothing was read to replace it.
        EXPECT_EQ(readFileBytes(siteFile()), kept);
        server->faults().clear();
    }
}

TEST_F(SiteEntryTest, ABuilderThatFailsToLoadIsReported)
{
    Forms::registerForm("frm网店官网", []() -> Form* {
        struct Failing : Form {
            Failing() : Form("frm网店官网") {}
            void Form_Load() override { throw std::runtime_error("broken"); }
        };
        return new Failing;
    });
    QTest::mouseClick(main->labShopSite, Qt::LeftButton);
    ASSERT_EQ(MsgBox::shown().size(), 1);
    EXPECT_EQ(MsgBox::last().text, "错误:0broken\r\r遇到错误，请您稍后再试...");
    EXPECT_TRUE(main->picNetToService->isHidden());
}

}  // namespace
