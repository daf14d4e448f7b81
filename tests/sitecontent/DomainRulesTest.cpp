// The registration's and the certificate's rules without a window: the name,
// every answer's message, the fixed texts, the agreement address, the
// congratulation page and its movie, the certificate's date and file name.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "TestSupport.h"
#include "imaging/SaveJPG.h"
#include "platform/system/Paths.h"
#include "platform/text/CodePage.h"
#include "sitecontent/DomainRules.h"
#include "store/MemberContext.h"

namespace {

const QString kCR = QStringLiteral("\r");
const QString kDomain = QStringLiteral(".velmora.localhost:8710");

// The messages and addresses are built from the global ServiceDomain. Setting it to a fixed value
// before each test lets the expected texts be written out in full.
class DomainRulesTest : public DataRootTest {
protected:
    void SetUp() override
    {
        DataRootTest::SetUp();
        ServiceDomain = kDomain;
    }
};

// Blanks and tabs go at the ends only: "\tMY Shop\t" becomes "my shop" with its inner blank.
// Normalising does not judge a name; refusing it is left to the rules.
TEST_F(DomainRulesTest, TheNameIsTrimmedAndLowerCased)
{
    const std::pair<const char*, const char*> cases[] = {
        {" AbCd12 ", "abcd12"}, {"shop", "shop"}, {"   ", ""}, {"\tMY Shop\t", "my shop"}, {"", ""}};
    for (const auto& [text, name] : cases)
        EXPECT_EQ(NormalizedDomainName(QString::fromUtf8(text)), QString::fromUtf8(name)) << text;
}

// The answer has to match a code exactly. A suffix, small letters or a leading blank turn even
// OK_0001 into the unexpected-error message.
TEST_F(DomainRulesTest, EveryTestAnswerHasItsMessage)
{
    const QString unexpected = QStringLiteral("抱歉！遇到意外错误，请您稍后再试。");
    const std::pair<const char*, QString> cases[] = {
        {"OK_0001", QStringLiteral("恭喜！恭喜！") + kCR + kCR +
                        QStringLiteral("域名：www.abcd12.velmora.localhost:8710 还没有被注册，您可以注册此域名。")},
        {"Error_0001", QStringLiteral("抱歉！域名“abcd12”中包含系统关键字，不能被注册。")},
        {"Error_0002", QStringLiteral("抱歉！您不能注册域名“abcd12”。")},
        {"Error_0003", QStringLiteral("抱歉！域名“abcd12”已经被注册，您不能注册此域名。")},
        {"Error_0004", unexpected},
        {"OK_0001_x", unexpected},
        {"ok_0001", unexpected},
        {" OK_0001", unexpected},
        {"", unexpected},
    };
    for (const auto& [answer, message] : cases)
        EXPECT_EQ(TestDomainMessage(QString::fromUtf8(answer), QStringLiteral("abcd12")), message) << answer;
}

// Success means that "OK_0001_" occurs somewhere in the answer, in capitals and with the second
// underscore: "xxOK_0001_2025" succeeds while a bare "OK_0001" does not. This differs from the
// test of a name, where the bare code is the good answer.
TEST_F(DomainRulesTest, EveryRegistrationAnswerIsASuccessOrHasItsMessage)
{
    const QString unexpected = QStringLiteral("抱歉！遇到意外错误，请您稍后再试...");
    const QString refused = QStringLiteral("抱歉！您不能注册域名“abcd12”。");
    struct Case {
        const char* answer;
        bool success;
        QString message;
    };
    const Case cases[] = {
        {"OK_0001_2025-01-01", true, {}},
        {"xxOK_0001_2025", true, {}},
        {"ok_0001_2025", false, unexpected},
        {"OK_0001", false, unexpected},
        {"Error_0006", false, QStringLiteral("抱歉！域名“abcd12”中包含系统关键字，不能被注册。")},
        {"Error_0007", false, refused},
        {"Error_0008", false, QStringLiteral("抱歉！域名“abcd12”已经被注册，您不能注册此域名。")},
        {"Error_0009", false, unexpected},
        {"Error_0010", false, unexpected},
        {"Error_0011", false, refused},
        {"Error_0020", false, unexpected},
        {"", false, unexpected},
    };
    for (const Case& c : cases) {
        const QString answer = QString::fromUtf8(c.answer);
        EXPECT_EQ(IsRegisterSuccess(answer), c.success) << c.answer;
        // Rows for a success have no message, since the failure text is meant for answers that did
        // not succeed.
        if (!c.success) {
            EXPECT_EQ(RegisterFailureMessage(answer, QStringLiteral("abcd12")), c.message) << c.answer;
        }
    }
    EXPECT_EQ(RegisteredMessage(QStringLiteral("abcd12")),
              QStringLiteral("恭喜！恭喜！") + kCR + kCR + QStringLiteral("域名：www.abcd12.velmora.localhost:8710 注册成功!。"));
}

// The texts are compared character by character, because their runs of carriage returns and the
// four leading blanks shape the message on screen.
TEST_F(DomainRulesTest, FixedTextsKeepTheirLineBreaksAndBlanks)
{
    EXPECT_EQ(AlreadyRegisteredMessage(QStringLiteral("shop1")),
              QStringLiteral("抱歉！您已经注册了域名：“www.shop1.velmora.localhost:8710”，不能再注册其它域名了，"
                             "您可以在此界面上测试域名是否可用。\r\r\r"
                             "注：每个用户名只能注册一个域名，若想拥有多个域名则可先注册多个用户名，\r\r"
                             "    然后再用新注册的用户名注册新的域名，域名一旦注册成功将不能修改。"));
    EXPECT_EQ(RegisterConfirmation(QStringLiteral("shop1")),
              QStringLiteral("您真的确定要注册域名：“www.shop1.velmora.localhost:8710”吗？\r\r注：域名一旦注册成功将不能修改。"));
    EXPECT_EQ(kEmptyDomainName, QStringLiteral("错误：域名不能为空。请您先在域名输入框中输入您的域名后再试。"));
    EXPECT_EQ(kAgreementNotAccepted, QStringLiteral("您必须接受“Velmora域名注册协议”才能继续注册域名。"));
}

// Field 11 of the login record becomes k1 and field 6 becomes k2. Both are percent-encoded: "a&b=c
// d" turns into "a%26b%3Dc%20d", and the "#" in "www#1" into "%23", as it would otherwise cut off
// the rest as a fragment.
TEST_F(DomainRulesTest, TheAgreementAddressCarriesTheKeysEncoded)
{
    struct Case {
        QString key;
        QString prefix;
        QString url;
    };
    const Case cases[] = {
        {"K123", "www1001",
         "http://www.velmora.localhost:8710/dnsagreement.html?k1=K123&k2=www1001"},
        {"a&b=c d", "www#1",
         "http://www.velmora.localhost:8710/dnsagreement.html?k1=a%26b%3Dc%20d&k2=www%231"},
    };
    for (const Case& c : cases) {
        // Seventeen empty fields make sure that indexes 6 and 11 exist, and nothing is left over
        // from the previous case.
        LoginInfo = QStringList(17, QString());
        LoginInfo[11] = c.key;
        LoginInfo[6] = c.prefix;
        EXPECT_EQ(DomainAgreementUrl(), c.url);
    }
}

TEST_F(DomainRulesTest, TheCongratulationPageIsTheGoldenPage)
{
    const QByteArray golden = readFileBytes(TEST_FILE("golden/Congratulation-demo.html"));
    // Stops here if the golden page was not read, before the checks below work on empty bytes.
    ASSERT_FALSE(golden.isEmpty());
    EXPECT_EQ(CongratulationPageBytes(QStringLiteral("demo")), golden);
    EXPECT_FALSE(golden.contains('\n'));
    EXPECT_TRUE(golden.endsWith("</html>"));

    // The member name is page text in both places it stands.
    const QString page = CongratulationPageText(QStringLiteral("a&b<i>"));
    // The name is escaped for HTML, so "<i>" in a member name shows as text and opens no element.
    EXPECT_TRUE(page.contains(QStringLiteral("<title>热烈庆祝a&amp;b&lt;i&gt;的网店开张大吉！</title>")));
    EXPECT_TRUE(page.contains(QStringLiteral("<span class=\"STYLE1\">a&amp;b&lt;i&gt;</span>")));
    EXPECT_FALSE(page.contains(QStringLiteral("<i>")));
}

// Ties the length constant to the installed movie: replacing the movie means changing
// kCongratulationMovieBytes too, or the congratulation page will no longer be written.
TEST_F(DomainRulesTest, TheRecordedMovieLengthIsTheInstalledMovie)
{
    const QFileInfo movie(InstalledCongratulationMovie());
    ASSERT_TRUE(movie.isFile()) << movie.filePath().toStdString();
    EXPECT_EQ(movie.size(), kCongratulationMovieBytes);
    const QByteArray bytes = readFileBytes(movie.filePath());
    // An uncompressed movie whose header states its own length.
    ASSERT_GE(bytes.size(), 8);
    EXPECT_EQ(bytes.left(3), QByteArray("FWS"));
    // Bytes 4 to 7 hold the length with the lowest byte first, so 10 27 00 00 in hex would read as
    // 10000. The quint8 casts keep bytes above 127 from becoming negative, and the top byte is
    // widened to quint32 so that its shift cannot reach a sign bit.
    const quint32 stated = quint8(bytes[4]) | quint8(bytes[5]) << 8 | quint8(bytes[6]) << 16 | quint32(quint8(bytes[7])) << 24;
    EXPECT_EQ(qint64(stated), kCongratulationMovieBytes);
}

// The step after a registration, against a movie of each length.
class CongratulationGateTest : public DomainRulesTest {
protected:
    void SetUp() override
    {
        DomainRulesTest::SetUp();
        ASSERT_TRUE(install.isValid());
        // The gate looks for the movie below the install root, so each test gets a folder of its
        // own to put a movie in or leave it out.
        Paths::setInstallRoot(install.path());
        real = readFileBytes(QStringLiteral(VELMORA_SOURCE_DIR "/resources/data/Congratulation.swf"));
        ASSERT_EQ(real.size(), kCongratulationMovieBytes);
    }
    void TearDown() override
    {
        // Resets the install root, so that later tests do not look into this folder, which
        // disappears with the fixture.
        Paths::setInstallRoot(QString());
        DomainRulesTest::TearDown();
    }
    void installMovie(const QByteArray& bytes) { writeFileBytes(install.filePath("data/Congratulation.swf"), bytes); }
    // The copy lies in the same folder as the page.
    QString copiedMovie() const { return QFileInfo(CongratulationPagePath()).absolutePath() + "/Congratulation.swf"; }

    QTemporaryDir install;
    QByteArray real;
};

// The gate demands the exact length: one byte more fails just like one byte less or no movie.
TEST_F(CongratulationGateTest, ThePageComesOnlyWithTheRecordedMovie)
{
    const QByteArray golden = readFileBytes(TEST_FILE("golden/Congratulation-demo.html"));
    struct Case {
        const char* what;
        std::optional<QByteArray> movie;
        bool written;
    };
    const Case cases[] = {
        {"recorded length", real, true},
        {"one byte shorter", real.chopped(1), false},
        {"one byte longer", real + QByteArray("x"), false},
        {"missing", std::nullopt, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Source movie, page and copy are cleared first, so whatever exists after the call was
        // made by it.
        QFile::remove(install.filePath("data/Congratulation.swf"));
        QFile::remove(CongratulationPagePath());
        QFile::remove(copiedMovie());
        if (c.movie)
            installMovie(*c.movie);
        // The return value and the page on disk have to tell the same story, since the result
        // stands for a page that was really written.
        EXPECT_EQ(PrepareCongratulationPage(QStringLiteral("demo")), c.written);
        EXPECT_EQ(QFileInfo::exists(CongratulationPagePath()), c.written);
        if (c.written) {
            EXPECT_EQ(readFileBytes(CongratulationPagePath()), golden);
            EXPECT_EQ(readFileBytes(copiedMovie()), real);
        }
    }
}

TEST_F(CongratulationGateTest, AnOlderPageAndAStaleMovieAreReplacedWhole)
{
    installMovie(real);
    // If the write did not truncate the old file, remains of these 20000 bytes could stand behind
    // a shorter new page.
    writeFileBytes(CongratulationPagePath(), QByteArray(20000, 'z'));
    writeFileBytes(copiedMovie(), QByteArray("old movie"));
    ASSERT_TRUE(PrepareCongratulationPage(QStringLiteral("demo")));
    EXPECT_EQ(readFileBytes(CongratulationPagePath()), readFileBytes(TEST_FILE("golden/Congratulation-demo.html")));
    // A plain QFile::copy refuses to overwrite, so an existing copy has to be dealt with before
    // the new movie can take its place.
    EXPECT_EQ(readFileBytes(copiedMovie()), real);
}

// Both separators are accepted, a time after the date is ignored and leading zeros are dropped. An
// impossible day such as 2024-02-30 gives no date and is not rolled over into March.
TEST_F(DomainRulesTest, TheCertificateDateIsReadFromTheLoginDate)
{
    const std::pair<const char*, std::optional<QString>> cases[] = {
        {"2024-03-05", QStringLiteral("2024年3月5日")},
        {"2024/12/31 08:00:00", QStringLiteral("2024年12月31日")},
        {"2024-11-20 23:59:59", QStringLiteral("2024年11月20日")},
        {"2024/1/2", QStringLiteral("2024年1月2日")},
        {"x", std::nullopt},
        {"", std::nullopt},
        {"2024-02-30", std::nullopt},
    };
    for (const auto& [text, date] : cases)
        EXPECT_EQ(CertificateDate(QString::fromUtf8(text)), date) << text;
}

TEST_F(DomainRulesTest, TheSaveNameIsProposedAndCompleted)
{
    // The suffix is added to a name without a dot. With a dot, the part from the last dot on is
    // cut like a file extension and no suffix follows: "a.b.c" gives "a.b".
    const std::pair<const char*, const char*> proposed[] = {
        {"demo", "demo的站长证书"}, {"shop.owner", "shop"}, {"a.b.c", "a.b"}};
    for (const auto& [member, name] : proposed)
        EXPECT_EQ(CertificateSaveName(QString::fromUtf8(member)), QString::fromUtf8(name)) << member;
    // ".jpg" is appended unless the name already ends in it, in capitals or not. ".jpeg" does not
    // count, so "x.jpeg" becomes "x.jpeg.jpg".
    const std::pair<const char*, const char*> targets[] = {
        {"x", "x.jpg"}, {"x.JPG", "x.JPG"}, {"x.jpeg", "x.jpeg.jpg"}, {"/d/demo的站长证书", "/d/demo的站长证书.jpg"}};
    for (const auto& [chosen, target] : targets)
        EXPECT_EQ(SaveTarget(QString::fromUtf8(chosen)), QString::fromUtf8(target)) << chosen;
}

}  // namespace
