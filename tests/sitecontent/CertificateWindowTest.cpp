// The webmaster certificate on the offscreen platform with the headless view:
// its fields after opening, and the save as JPEG with its box, its question,
// Cancel and a failing write.
#include <gtest/gtest.h>

#include <QDir>
#include <QFontMetrics>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <csignal>
#include <functional>
#include <sys/resource.h>

#include "TestSupport.h"
#include "imaging/Picture.h"
#include "platform/forms/FileDialog.h"
#include "platform/forms/Form.h"
#include "platform/forms/MsgBox.h"
#include "platform/system/Paths.h"
#include "platform/web/HeadlessWebView.h"
#include "sitecontent/DomainRules.h"
#include "sitecontent/SiteContentForms.h"
#include "sitecontent/frm站长证书.h"
#include "store/DialogExchange.h"
#include "store/MemberContext.h"
#include "store/ServiceCall.h"

namespace {

// Runs `body` with files limited to `bytes`, as on a full disk.
void withFileSizeLimit(rlim_t bytes, const std::function<void()>& body)
{
    struct rlimit old {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
    // Only the soft limit is lowered. The hard limit stays as it was, which is what allows the old
    // value to be set again afterwards.
    struct rlimit tight = old;
    tight.rlim_cur = bytes;
    // Writing past the limit raises SIGXFSZ, which ends the process by default. When it is
    // ignored, the write returns an error instead, and that is the failure the save has to handle.
    const auto previous = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &tight), 0);
    // The limit holds for the whole process and not just for the file under test, so the body
    // should do no more than the one save.
    body();
    ::setrlimit(RLIMIT_FSIZE, &old);
    // The handler comes back only after the limit is raised again, so no write in between can end
    // the test program.
    std::signal(SIGXFSZ, previous);
}

// Each test gets a folder of its own for the saved files and a member set in the globals. The file
// dialog and the message boxes are answered from queues filled beforehand, so a click on save runs
// to its end without waiting for anyone.
class CertificateTest : public DataRootTest {
protected:
    void SetUp() override
    {
        DataRootTest::SetUp();
        WebView::setBackend(WebView::Backend::Headless);
        Forms::resetForTests();
        RegisterSiteContentForms();
        FileDialog::clear();
        ServiceDomain = QStringLiteral(".velmora.localhost:8710");
        CurrentUser = QStringLiteral("demo");
        LoginInfo = QStringList(17, QString());
        // The value carries a time and leading zeros; the label is expected to show "2024年3月5日"
        // with neither.
        LoginInfo[3] = QStringLiteral("2024-03-05 09:30:00");
        LoginInfo[12] = QStringLiteral("abcd12");
        ASSERT_TRUE(out.isValid());
    }
    void TearDown() override
    {
        Forms::resetForTests();
        FileDialog::clear();
        // One test points TEMP at a folder that is deleted when the test ends, so the variable
        // must not live on into the next test.
        qunsetenv("TEMP");
        DataRootTest::TearDown();
    }
    // The window takes its texts from CurrentUser and LoginInfo when it opens. A test that needs
    // other values sets them before calling this.
    frm站长证书* open()
    {
        auto* f = dynamic_cast<frm站长证书*>(Forms::load(QStringLiteral("frm站长证书")));
        if (f)
            f->show();
        return f;
    }
    QString file(const QString& name) const { return out.filePath(name); }

    QTemporaryDir out;
};

TEST_F(CertificateTest, OpensWithTheMemberTheAddressesAndTheDate)
{
    frm站长证书* f = open();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->windowTitle(), QStringLiteral("颁发站长证书"));
    struct Field {
        QLabel* label;
        QString text;
        QPoint at;
        qreal points;
        QColor color;
    };
    const QColor brown(192, 64, 0);
    const Field fields[] = {
        {f->labZZ, "demo", {100, 186}, 10.5, Qt::black},
        {f->labName1, "www.abcd12.velmora.localhost:8710", {56, 240}, 12, Qt::black},
        {f->labName2, "(abcd12.velmora.localhost:8710)", {56, 260}, 12, Qt::black},
        {f->Label5, "3G手机专用域名：", {56, 290}, 9, brown},
        {f->lab3GName, "m.abcd12.velmora.localhost:8710", {56, 302}, 12, Qt::black},
        {f->labDate, "2024年3月5日", {176, 377}, 10.5, brown},
    };
    for (const Field& c : fields) {
        SCOPED_TRACE(c.label->objectName().toStdString());
        EXPECT_EQ(c.label->text(), c.text);
        EXPECT_EQ(c.label->textFormat(), Qt::PlainText);
        EXPECT_EQ(c.label->pos(), c.at);
        EXPECT_EQ(c.label->parentWidget(), f->picPic);
        EXPECT_EQ(c.label->font().family(), QStringLiteral("宋体"));
        // The design's size, unless the text is wider than its room in the
        // font at hand (the fonts here may be wider than the design's).
        QFont design = c.label->font();
        // Rebuilds the font as designed, at full size and unstretched, since the label's own font
        // may already have been narrowed to fit. Measuring the text in this font decides which of
        // the two checks applies.
        design.setPointSizeF(c.points);
        design.setStretch(QFont::Unstretched);
        if (QFontMetrics(design).horizontalAdvance(c.text) <= frm站长证书::AddressRoom()) {
            EXPECT_EQ(c.label->font().pointSizeF(), c.points);
        } else {
            EXPECT_LE(c.label->font().pointSizeF(), c.points);
        }
        EXPECT_EQ(c.label->palette().color(QPalette::WindowText), c.color);
    }
    EXPECT_EQ(f->picSave->size(), QSize(647, 451));
    EXPECT_EQ(f->picPic->geometry(), QRect(0, 0, 647, 451));
    EXPECT_EQ(f->picPic->pixmap().size(), QSize(647, 451));
    EXPECT_EQ(f->Picture2->geometry(), QRect(350, 22, 267, 407));
    EXPECT_EQ(f->webQZ->parentWidget(), f->Picture2);
    // Negative positions: the view begins 30 twips above and to the left of its frame, so the
    // frame cuts off the view's outer edge.
    EXPECT_EQ(Form::leftTwips(f->webQZ), -30);
    EXPECT_EQ(Form::topTwips(f->webQZ), -30);
    auto* view = qobject_cast<HeadlessWebView*>(f->webQZ);
    ASSERT_NE(view, nullptr);
    // Exactly one navigation, so opening the window does not load the page twice.
    ASSERT_EQ(view->history().size(), 1);
    EXPECT_EQ(QUrl(view->history().first()).toLocalFile(), CongratulationPagePath());
    EXPECT_EQ(view->pageBackgroundColor(), frm站长证书::PageBackdrop());
    EXPECT_EQ(f->cmdSave->text(), QStringLiteral("&S.保存证书"));
    EXPECT_EQ(f->cmdOK->text(), QStringLiteral("&C.关 闭"));
    QTest::mouseClick(f->cmdOK, Qt::LeftButton);
    // The close button unloads the window and does not just hide it, so the next opening reads the
    // member's data afresh.
    EXPECT_FALSE(Forms::isLoaded(QStringLiteral("frm站长证书")));
}

TEST_F(CertificateTest, AMemberNameThatLooksLikeMarkupIsShownAsTextAndABadDateKeepsTheDesign)
{
    CurrentUser = QStringLiteral("<b>x</b>");
    LoginInfo[3] = QStringLiteral("x");
    frm站长证书* f = open();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->labZZ->text(), QStringLiteral("<b>x</b>"));
    EXPECT_EQ(f->labZZ->textFormat(), Qt::PlainText);
    // With a date that cannot be read, the year, month and day stay empty and only the three
    // characters between them remain.
    EXPECT_EQ(f->labDate->text(), QStringLiteral("年月日"));
}

// Pixels darker than any part of the background behind the labels.
int darkPixels(const QImage& image, const QRect& r)
{
    // QRect's right() and bottom() are the last column and row inside the rectangle, so the loops
    // include them. The rectangle must lie within the image.
    int n = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (qGray(image.pixel(x, y)) < 90)
                ++n;
    return n;
}

TEST_F(CertificateTest, SavesTheCertificateAreaAsAJpegWithTheLabelsInk)
{
    QTemporaryDir temp;
    ASSERT_TRUE(temp.isValid());
    // TEMP points to a new, empty folder, so that anything the save leaves behind can be seen at
    // the end of the test.
    qputenv("TEMP", temp.path().toUtf8());
    frm站长证书* f = open();
    ASSERT_NE(f, nullptr);
    FileDialog::queueAnswer(file("cert"));
    QTest::mouseClick(f->cmdSave, Qt::LeftButton);
    ASSERT_EQ(FileDialog::requests().size(), 1);
    const FileDialog::Request r = FileDialog::requests().first();
    EXPECT_EQ(r.title, QStringLiteral("保存站长证书"));
    EXPECT_EQ(r.filter, QStringLiteral("JPEG (*.jpg)|*.jpg"));
    EXPECT_EQ(r.fileName, QStringLiteral("demo的站长证书"));
    EXPECT_EQ(r.kind, FileDialog::Request::Save);
    EXPECT_TRUE(MsgBox::shown().isEmpty());

    QImage saved;
    ASSERT_TRUE(saved.load(file("cert.jpg"), "JPEG"));
    EXPECT_EQ(saved.size(), QSize(647, 451));
    const QImage background = frm站长证书::BackgroundPicture();
    // The background has no dark pixel where these labels stand, so the dark ones in the saved
    // picture are the ink of the text. The two brown labels are left out: (192, 64, 0) has a qGray
    // of 98, which is above the limit of 90.
    for (QLabel* l : {f->labZZ, f->labName1, f->labName2, f->lab3GName}) {
        SCOPED_TRACE(l->objectName().toStdString());
        EXPECT_EQ(darkPixels(background, l->geometry()), 0);
        EXPECT_GT(darkPixels(saved, l->geometry()), 10);
    }
    // Nothing of the certificate was left in the shared scratch folder.
    EXPECT_TRUE(QDir(temp.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).isEmpty());
    EXPECT_FALSE(QFileInfo::exists(Paths::data("data\\~temp.tmp")));
}

TEST_F(CertificateTest, EveryAddressOfTheLongestNamesShowsWholeBesideThePageAndClearOfTheSeal)
{
    const QRect seal = frm站长证书::SealRect();
    const QImage background = frm站长证书::BackgroundPicture();
    // Two names of 30 characters, one made of the wide letter w alone and one of mixed letters and
    // digits, and a short name for the ordinary case.
    for (const QString& name : {QString(30, QLatin1Char('w')), QStringLiteral("m0m1m2m3m4m5m6m7m8m9wmwmwmwmwm"),
                                QStringLiteral("abcd12")}) {
        SCOPED_TRACE(name.toStdString());
        LoginInfo[12] = name;
        CurrentUser = QStringLiteral("wwwwwwwwwwwwwwwwwwww");
        frm站长证书* f = open();
        ASSERT_NE(f, nullptr);
        const QString domain = name + ServiceDomain;
        const struct {
            QLabel* label;
            QString text;
        } addresses[] = {{f->labZZ, CurrentUser},
                         {f->labName1, "www." + domain},
                         {f->labName2, "(" + domain + ")"},
                         {f->lab3GName, "m." + domain}};
        // Starts with the two labels whose text does not depend on the names. The loop adds the
        // four that do, so the seal is checked against all six.
        QList<QRect> texts{f->Label5->geometry(), f->labDate->geometry()};
        for (const auto& a : addresses) {
            SCOPED_TRACE(a.label->objectName().toStdString());
            EXPECT_EQ(a.label->text(), a.text);
            // The label must be at least as wide as its text in the font it ended up with,
            // otherwise the end would be cut off. Making the text smaller is allowed, but not
            // below 9 points.
            EXPECT_GE(a.label->width(), QFontMetrics(a.label->font()).horizontalAdvance(a.text));
            EXPECT_LT(a.label->geometry().right(), f->Picture2->x());
            EXPECT_GE(a.label->font().pointSizeF(), 9);
            texts << a.label->geometry();
        }
        for (const QRect& text : texts)
            EXPECT_FALSE(text.intersects(seal)) << text.x() << "," << text.y() << " " << text.width() << "x" << text.height();
        // One line each, one under the other.
        EXPECT_LE(f->labName1->geometry().bottom(), f->labName2->geometry().top());
        // The caption of the mobile address sits between the second and the third address, so the
        // second must end above it.
        EXPECT_LE(f->labName2->geometry().bottom(), f->Label5->geometry().top());
        // The seal is where the picture says it is.
        EXPECT_NE(background.pixel(seal.center().x(), seal.top() + 1), background.pixel(seal.center()));

        // The saved picture carries the end of each address too.
        const QString target = file(name + ".jpg");
        FileDialog::queueAnswer(target);
        QTest::mouseClick(f->cmdSave, Qt::LeftButton);
        QImage saved;
        ASSERT_TRUE(saved.load(target, "JPEG"));
        for (const auto& a : addresses) {
            const QRect g = a.label->geometry();
            // Looks at a strip 12 pixels wide at the right end of the label. Ink there shows that
            // the last characters of the address reached the saved picture.
            EXPECT_GT(darkPixels(saved, QRect(g.right() - 12, g.top(), 12, g.height())), 3)
                << a.label->objectName().toStdString();
        }
        // The next name needs a new window, because the texts and font sizes are settled when it
        // opens.
        f->Unload();
    }
}

TEST_F(CertificateTest, AnExistingNameAsksCancelSaysNothingAndAFailedWriteKeepsTheOldFile)
{
    frm站长证书* f = open();
    ASSERT_NE(f, nullptr);
    const QByteArray old("the old certificate");
    // Bytes that are no JPEG at all, so any write to the file, even of the same picture, would
    // change the comparison.
    writeFileBytes(file("cert.jpg"), old);

    // The name without its extension is asked about: No keeps the file.
    FileDialog::queueAnswer(file("cert"));
    MsgBox::queueAnswer(MsgBox::Result::No);
    QTest::mouseClick(f->cmdSave, Qt::LeftButton);
    ASSERT_EQ(MsgBox::shown().size(), 1);
    // The dialog's answer was "cert", but the question names "cert.jpg": the extension is added
    // first, and the file that would really be replaced is the one asked about.
    EXPECT_EQ(MsgBox::last().text, FileDialog::replaceQuestion(file("cert.jpg")));
    EXPECT_EQ(readFileBytes(file("cert.jpg")), old);

    // Cancel: no file, no word.
    MsgBox::clear();
    // No answer is queued this time, which the dialog takes as Cancel.
    QTest::mouseClick(f->cmdSave, Qt::LeftButton);
    EXPECT_TRUE(MsgBox::shown().isEmpty());
    EXPECT_EQ(QDir(out.path()).entryList(QDir::Files), QStringList{"cert.jpg"});

    // A write that fails on the way: the message, and the old file stays.
    MsgBox::clear();
    FileDialog::queueAnswer(file("cert.jpg"));
    withFileSizeLimit(1000, [&] { QTest::mouseClick(f->cmdSave, Qt::LeftButton); });
    // The single box is the error message. A name given with its extension brings no question from
    // the window, unlike "cert" above and below.
    ASSERT_EQ(MsgBox::shown().size(), 1);
    EXPECT_EQ(MsgBox::last().text, kUnexpectedErrorMessage);
    EXPECT_EQ(readFileBytes(file("cert.jpg")), old);
    // Hidden files are listed too, so a partly written helper file left next to the old
    // certificate would be noticed.
    EXPECT_EQ(QDir(out.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"cert.jpg"});

    // Yes replaces it.
    MsgBox::clear();
    FileDialog::queueAnswer(file("cert"));
    MsgBox::queueAnswer(MsgBox::Result::Yes);
    QTest::mouseClick(f->cmdSave, Qt::LeftButton);
    EXPECT_EQ(QImage(file("cert.jpg"), "JPEG").size(), QSize(647, 451));
}

TEST_F(CertificateTest, AFailedCaptureSavesNothingAndSaysSo)
{
    frm站长证书* f = open();
    ASSERT_NE(f, nullptr);
    // An area of 0 x 0 leaves nothing to capture.
    f->picPic->resize(0, 0);
    FileDialog::queueAnswer(file("cert"));
    QTest::mouseClick(f->cmdSave, Qt::LeftButton);
    // The picture is taken before the member is asked for a name, so a failed capture never opens
    // the dialog. The queued answer stays unused and is cleared in TearDown.
    EXPECT_TRUE(FileDialog::requests().isEmpty());
    EXPECT_EQ(MsgBox::last().text, kUnexpectedErrorMessage);
    EXPECT_FALSE(QFileInfo::exists(file("cert.jpg")));
}

}  // namespace
