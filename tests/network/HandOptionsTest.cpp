// The stand-in's --fault, --notice and --domain values.
#include <gtest/gtest.h>

#include "localservice/HandOptions.h"

using localservice::Fault;
using localservice::ParseFaultOption;
using localservice::ParseNoticeOption;

// Runs option strings through three parsers and checks either the parsed fields or the refusal.
// Each parser returns a result that tests false when the text is refused, and writes its reason
// through the QString pointer. The tests share no state and can run in any order. Most loop over a
// table of rows, with a trace naming the option so that a failure points at its row.
TEST(HandOptionsTest, FaultSpecsBecomeTheFaultsTheTestsUse)
{
    struct Case {
        const char* option;
        // The fields from here on are what the parser must yield, including what it fills in for
        // parts the option leaves out: status 500, delay 0, an empty answer and times -1.
        Fault::Kind kind;
        const char* target;
        int status;
        int delayMs;
        const char* answer;
        int times;
    };
    // The third part lands in a different field by kind: 70000 in delayMs for "delay", 503 in
    // status for "status", the text in answer for "refuse" and "soapfault". A fourth part is the
    // count, so "html:/space/::2" keeps an empty third part to bring 2 into times.
    const Case cases[] = {
        {"refuse:UploadFile03:Error_0004:1", Fault::Kind::Refusal, "UploadFile03", 500, 0, "Error_0004", 1},
        {"delay:LoginSoft2:70000", Fault::Kind::Delay, "LoginSoft2", 500, 70000, "", -1},
        {"status:/vlmav2/:503", Fault::Kind::HttpStatus, "/vlmav2/", 503, 0, "", -1},
        {"wsdl404:shopimgser001", Fault::Kind::DescriptionNotFound, "shopimgser001", 500, 0, "", -1},
        {"truncate::", Fault::Kind::TruncatedBody, "", 500, 0, "", -1},
        {"html:/space/::2", Fault::Kind::HtmlErrorPage, "/space/", 500, 0, "", 2},
        {"soapfault:GetDirInfo:服务器忙", Fault::Kind::SoapFault, "GetDirInfo", 500, 0, "服务器忙", -1},
        {"lose:EditPsw", Fault::Kind::LoseAnswer, "EditPsw", 500, 0, "", -1},
        {"drop:DelFile::1", Fault::Kind::DropCall, "DelFile", 500, 0, "", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.option);
        QString error;
        const auto f = ParseFaultOption(QString::fromUtf8(c.option), &error);
        // Stops the whole test on a refusal, because the lines below dereference the result.
        ASSERT_TRUE(f) << error.toStdString();
        EXPECT_EQ(f->kind, c.kind);
        EXPECT_EQ(f->target, QString::fromUtf8(c.target));
        EXPECT_EQ(f->status, c.status);
        EXPECT_EQ(f->delayMs, c.delayMs);
        EXPECT_EQ(f->answer, QString::fromUtf8(c.answer));
        EXPECT_EQ(f->times, c.times);
    }
}

TEST(HandOptionsTest, MalformedSpecsAreRefusedWithAReason)
{
    // Among the rules broken here: an unknown kind, a delay that is not a number or is negative, a
    // status of 99, a "refuse" without its answer, a count of 0, and a third part given to "html",
    // "lose" or "drop", which accept none.
    for (const char* option : {"", "refuse", "slow:LoginSoft2", "delay:LoginSoft2:soon", "delay:x:-1",
                             "status:/:99", "refuse:UploadFile03", "html:/space/:extra", "refuse:a:b:0",
                             "refuse:a:b:c:d", "lose:EditPsw:x", "drop:DelFile:Error_0004"}) {
        SCOPED_TRACE(option);
        QString error;
        EXPECT_FALSE(ParseFaultOption(QString::fromUtf8(option), &error));
        EXPECT_FALSE(error.isEmpty());
    }
}

TEST(HandOptionsTest, FaultSpecsCanNameTheRequestsToSpoil)
{
    const struct {
        const char* option;
        // Expected in ascending order with repeats dropped: "@2,2,5" gives 2 and 5.
        QList<int> ordinals;
    } cases[] = {
        {"refuse:UploadFile03:Error_0004:@3,7", {3, 7}},
        {"truncate:UploadFile03::@1", {1}},
        {"status:/space/:503:@2,2,5", {2, 5}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.option);
        QString error;
        const auto f = ParseFaultOption(QString::fromUtf8(c.option), &error);
        ASSERT_TRUE(f) << error.toStdString();
        EXPECT_EQ(f->ordinals, c.ordinals);
        // The list stands where a count would, so times keeps the value it has when no count is
        // given.
        EXPECT_EQ(f->times, -1);
    }
    // Ordinals start at 1, the "@" must come before the numbers, and an empty list or an empty
    // entry, as in "@3,,7", refuses the whole option.
    for (const char* option : {"refuse:a:b:@", "refuse:a:b:@0", "refuse:a:b:@x", "refuse:a:b:@3,,7", "refuse:a:b:@-1",
                             "refuse:a:b:3@"}) {
        SCOPED_TRACE(option);
        QString error;
        EXPECT_FALSE(ParseFaultOption(QString::fromUtf8(option), &error));
        EXPECT_FALSE(error.isEmpty());
    }
}

TEST(HandOptionsTest, NoticeRowsAndTexts)
{
    QString error;
    auto n = ParseNoticeOption("2", &error);
    ASSERT_TRUE(n);
    EXPECT_EQ(n->row, 2);
    EXPECT_TRUE(n->text.isEmpty());
    n = ParseNoticeOption(QString::fromUtf8("4=维护通知=今晚"), &error);
    ASSERT_TRUE(n);
    EXPECT_EQ(n->row, 4);
    // Only the first "=" separates row from text; later ones belong to the text.
    EXPECT_EQ(n->text, QString::fromUtf8("维护通知=今晚"));
    for (const char* bad : {"", "5", "-1", "x=text", "=text"})
        EXPECT_FALSE(ParseNoticeOption(QString::fromUtf8(bad), &error)) << bad;
}

TEST(HandOptionsTest, DomainOptionsNameAMemberAndOneLabel)
{
    struct Case {
        const char* option;
        const char* member;  // nullptr: refused
        const char* sub;
    };
    // Spaces around either part are trimmed and the label is lowercased, so "My-Shop" becomes
    // "my-shop". A hyphen may stand inside a label but not at its ends, and "www" and "site" are
    // refused though well formed.
    const Case cases[] = {
        {"demo:shop1", "demo", "shop1"},
        {"demo:My-Shop", "demo", "my-shop"},
        {" demo : shop1 ", "demo", "shop1"},
        {"demo:a", "demo", "a"},
        {"demo", nullptr, nullptr},
        {"demo:", nullptr, nullptr},
        {":shop1", nullptr, nullptr},
        {"demo:shop.one", nullptr, nullptr},
        {"demo:-shop", nullptr, nullptr},
        {"demo:shop-", nullptr, nullptr},
        {"demo:店铺", nullptr, nullptr},
        {"demo:www", nullptr, nullptr},
        {"demo:site", nullptr, nullptr},
        {"demo:shop1:x", nullptr, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.option);
        QString error;
        const auto d = localservice::ParseDomainOption(QString::fromUtf8(c.option), &error);
        if (!c.member) {
            EXPECT_FALSE(d);
            EXPECT_FALSE(error.isEmpty());
            // A refused row has no result to dereference below.
            continue;
        }
        ASSERT_TRUE(d) << error.toStdString();
        EXPECT_EQ(d->member, QString::fromUtf8(c.member));
        EXPECT_EQ(d->sub, QString::fromUtf8(c.sub));
    }
    QString error;
    // The longest label accepted is 63 characters, the DNS limit, so the pair checks both sides of
    // that edge.
    EXPECT_FALSE(localservice::ParseDomainOption(QStringLiteral("demo:") + QString(64, QLatin1Char('a')), &error));
    EXPECT_TRUE(localservice::ParseDomainOption(QStringLiteral("demo:") + QString(63, QLatin1Char('a')), &error));
}
