// The registration dialog against the stand-in, opened as the builder opens
// it: the test of a name, the registration end to end with the builder's
// registered state, the refusals and failures, and the movie gate that leads
// to the certificate.
#include <QCheckBox>
#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <QTest>

#include "RegistrationFixture.h"
#include "localservice/SiteStore.h"
#include "platform/forms/WaitPanel.h"
#include "platform/forms/Twips.h"
#include "store/PasswordDigests.h"
#include "store/RecordTable.h"
#include "store/InputChecks.h"
#include "store/ServiceCall.h"

using localservice::Fault;

namespace {

// The dialog's messages break their lines with bare carriage returns, so expected texts are joined
// with this; a line feed in its place would make the comparisons fail.
const QString CR = QStringLiteral("\r");

class DomainRegistrationTest : public RegistrationTest {};

// The name typed in the builder is carried over trimmed but with its capitals: "  MyShop  "
// arrives as "MyShop". Lower-casing happens later, when a button of the dialog is pressed.
TEST_F(DomainRegistrationTest, OpensEmptyUntickedAndWithItsCaptions)
{
    builder->txtDomainName->setText(QStringLiteral("  MyShop  "));
    openRegistration([&](frm注册域名& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("注册网站域名"));
        EXPECT_EQ(d.txtDomainName->text(), QStringLiteral("MyShop"));
        EXPECT_FALSE(d.chkXY->isChecked());
        EXPECT_TRUE(d.picNetToService->isHidden());
        EXPECT_EQ(d.picNetToService->text(), QStringLiteral("正在提交域名，请您稍候..."));
        // The waiting text is held twice, by the panel itself and by the label Label16, and the
        // two have to agree.
        EXPECT_EQ(d.findChild<QLabel*>("Label16")->text(), QStringLiteral("正在提交域名，请您稍候..."));
        EXPECT_EQ(d.Label3->text(), ServiceDomain);
        EXPECT_EQ(d.labXY->text(), ServiceDomainName() + QStringLiteral("子域名注册协议(请点击查看)"));
        EXPECT_EQ(d.labXY->cursor().shape(), Qt::PointingHandCursor);
        EXPECT_EQ(d.cmdTestDomain->text(), QStringLiteral("测试域名是否可用"));
        EXPECT_EQ(d.cmdRegister->text(), QStringLiteral("确定注册域名"));
        EXPECT_EQ(d.cmdQuit->text(), QStringLiteral("&Q.退 出"));
        // Top to bottom in the order of the design.
        const QWidget* order[] = {d.Label1, d.txtDomainName, d.Label4, d.Label7, d.Label8, d.Label9, d.Label10,
                                  d.Label11, d.Label15, d.Label17, d.Label18, d.chkXY, d.cmdRegister};
        // Compares each control with the one before it, hence the start at 1. The comparison is
        // strict, so two controls on the same height fail as well.
        for (size_t i = 1; i < std::size(order); ++i)
            EXPECT_LT(order[i - 1]->y(), order[i]->y()) << order[i]->objectName().toStdString();
        // A name longer than any limit reaches the box whole.
        const QString longName = QString(40, QLatin1Char('a'));
        // A maximum length on the box would cut this text of 40 characters when it is set.
        // Overlong names have to get through whole, so that the rules can refuse them with a
        // message.
        d.txtDomainName->setText(longName);
        EXPECT_EQ(d.txtDomainName->text(), longName);
        QTest::mouseClick(d.cmdQuit, Qt::LeftButton);
    });
    // Quitting has to unload the form, not just hide it, and opening and leaving the dialog must
    // not have sent a request.
    EXPECT_FALSE(Forms::isLoaded(QStringLiteral("frm注册域名")));
    EXPECT_TRUE(calls().isEmpty());
}

TEST_F(DomainRegistrationTest, TheTestAnswersEachNameAndSendsNothingForBadInput)
{
    // The taken name needs an owner other than the demo member. It is stored as "TakenShop" while
    // the dialog sends "takenshop", so the service has to treat the two as the same name.
    addMember(QStringLiteral("other"));
    ASSERT_TRUE(localservice::SetMemberDomain(service->state(), QStringLiteral("other"), QStringLiteral("TakenShop")));
    struct Case {
        QString typed;
        QString normalised;
        QString message;
        bool sent;
    };
    // Taken from the rule function itself, so this test pins that the dialog shows that text, not
    // how the text is worded.
    const QString brokenRules = CheckDomainName(QStringLiteral("ab"));
    // The first four names pass the dialog's own check and are judged by the service: free, taken,
    // containing a keyword, and refused at 31 characters. The last two are stopped before a
    // request goes out.
    const Case cases[] = {
        {" AbCd12 ", "abcd12",
         QStringLiteral("恭喜！恭喜！") + CR + CR + QStringLiteral("域名：www.abcd12") + ServiceDomain +
             QStringLiteral(" 还没有被注册，您可以注册此域名。"),
         true},
        {"TakenShop", "takenshop", QStringLiteral("抱歉！域名“takenshop”已经被注册，您不能注册此域名。"), true},
        {"myadmin", "myadmin", QStringLiteral("抱歉！域名“myadmin”中包含系统关键字，不能被注册。"), true},
        {QString(31, QLatin1Char('b')), QString(31, QLatin1Char('b')),
         QStringLiteral("抱歉！您不能注册域名“") + QString(31, QLatin1Char('b')) + QStringLiteral("”。"), true},
        {"   ", "", kEmptyDomainName, false},
        {"Ab", "ab", brokenRules, false},
    };
    openRegistration([&](frm注册域名& d) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.typed.toStdString());
            // Log and message list are emptied for each name, so the counts below belong to one
            // click.
            service->requestLog().clear();
            MsgBox::clear();
            d.txtDomainName->setText(c.typed);
            QTest::mouseClick(d.cmdTestDomain, Qt::LeftButton);
            // The normalised name is written back into the box even when the dialog refuses it:
            // "Ab" becomes "ab" and blanks become an empty box.
            EXPECT_EQ(d.txtDomainName->text(), c.normalised);
            ASSERT_EQ(MsgBox::shown().size(), 1);
            EXPECT_EQ(MsgBox::last().text, c.message);
            EXPECT_EQ(MsgBox::last().title, QStringLiteral("提示"));
            // One click sends at most one request, and a name refused by the dialog itself sends
            // none.
            EXPECT_EQ(calls(), c.sent ? QStringList{"TestDomain"} : QStringList{});
            if (c.sent) {
                EXPECT_EQ(service->requestLog().of("TestDomain").value(0).args, (QList<QVariant>{c.normalised}));
            }
            // Button and waiting panel must be back in their idle state after an early refusal
            // too, not just after an answer from the service.
            EXPECT_TRUE(d.cmdTestDomain->isEnabled());
            EXPECT_TRUE(d.picNetToService->isHidden());
        }
    });
    // Testing a name, even a free one, registers nothing: field 12 of the login record, which
    // holds the member's domain, stays empty and the builder still offers its name box.
    EXPECT_TRUE(LoginField(12).isEmpty());
    EXPECT_FALSE(builder->txtDomainName->isHidden());
}

// Walks through the dialog's checks in the order it makes them: agreement, empty name, name rules,
// question, request. Each press gets one step further than the last, and the final one succeeds.
TEST_F(DomainRegistrationTest, RegistersEndToEndAndTurnsTheBuilderIntoItsRegisteredState)
{
    builder->txtDomainName->setText(QStringLiteral(" AbCd12 "));
    QStringList seen;
    // Notes the name of each modal form and answers it with 0, so the certificate does not wait
    // for a user. The list is compared further down.
    onModal = [&](Form& f) {
        seen << f.formName();
        return 0;
    };
    openRegistration([&](frm注册域名& d) {
        // Presses the register button once and returns the last message's text. It fits presses
        // that leave the dialog open, because it expects the box and the button to be enabled
        // afterwards; the successful press below is made without it.
        const auto press = [&](std::optional<MsgBox::Result> answer = std::nullopt) {
            MsgBox::clear();
            if (answer)
                MsgBox::queueAnswer(*answer);
            QTest::mouseClick(d.cmdRegister, Qt::LeftButton);
            EXPECT_TRUE(d.txtDomainName->isEnabled());
            EXPECT_TRUE(d.cmdRegister->isEnabled());
            return MsgBox::last().text;
        };
        // The agreement first, whatever the box holds.
        EXPECT_EQ(press(), kAgreementNotAccepted);
        // The capitals are still there, which shows that the agreement is checked before the name
        // is normalised.
        EXPECT_EQ(d.txtDomainName->text(), QStringLiteral("AbCd12"));
        QTest::mouseClick(d.chkXY, Qt::LeftButton);
        ASSERT_TRUE(d.chkXY->isChecked());

        // Focus is moved away first; otherwise the name box might have it already and the check
        // below would prove nothing.
        d.cmdQuit->setFocus();
        d.txtDomainName->setText(QStringLiteral("   "));
        EXPECT_EQ(press(), kEmptyDomainName);
        EXPECT_TRUE(d.txtDomainName->text().isEmpty());
        EXPECT_EQ(d.focusWidget(), d.txtDomainName);

        d.cmdQuit->setFocus();
        d.txtDomainName->setText(QStringLiteral("WWWshop"));
        // The rules are applied to the lower-cased name, so "WWWshop" is refused with the message
        // for "wwwshop".
        EXPECT_EQ(press(), CheckDomainName(QStringLiteral("wwwshop")));
        EXPECT_EQ(d.focusWidget(), d.txtDomainName);

        // Cancel at the question.
        d.txtDomainName->setText(QStringLiteral(" AbCd12 "));
        // The question already names the normalised "abcd12". Cancel must end the matter before
        // the service is called, as the empty call list below shows.
        EXPECT_EQ(press(MsgBox::Result::Cancel), RegisterConfirmation(QStringLiteral("abcd12")));
        EXPECT_EQ(MsgBox::last().icon, MsgBox::Icon::Question);
        EXPECT_EQ(MsgBox::last().buttons, MsgBox::Buttons::OkCancel);
        EXPECT_TRUE(calls().isEmpty());

        keepPicture(&d, QStringLiteral("registration.png"));
        // OK.
        MsgBox::clear();
        // The answer has to be queued before the click, because the question comes up while the
        // click is being handled.
        MsgBox::queueAnswer(MsgBox::Result::Ok);
        QTest::mouseClick(d.cmdRegister, Qt::LeftButton);
    });
    EXPECT_EQ(calls(), QStringList{"RegDomainName2"});
    // The request carries the user, fields 5 and 6 of the login record, the normalised name and
    // the program's version, in this order.
    EXPECT_EQ(service->requestLog().of("RegDomainName2").value(0).args,
              (QList<QVariant>{CurrentUser, member.value(5), member.value(6), "abcd12", "2.0"}));
    // Two messages belong to a success: the question first, then the confirmation that the name is
    // registered.
    ASSERT_EQ(MsgBox::shown().size(), 2);
    EXPECT_EQ(MsgBox::shown().at(1).text, RegisteredMessage(QStringLiteral("abcd12")));
    // 99 reports a completed registration to the opener; after a refusal or a failed call the
    // value is 0.
    EXPECT_EQ(DialogResult, 99);
    EXPECT_EQ(LoginField(12), QStringLiteral("abcd12"));
    EXPECT_EQ(storedDomain(), QStringLiteral("abcd12"));
    EXPECT_FALSE(Forms::isLoaded(QStringLiteral("frm注册域名")));

    // The builder.
    EXPECT_TRUE(builder->txtDomainName->isHidden());
    EXPECT_TRUE(builder->cmdTestDomain->isHidden());
    EXPECT_FALSE(builder->cmdViewMySite->isHidden());
    EXPECT_FALSE(builder->cmdSaveMirrorFile->isHidden());
    EXPECT_EQ(builder->labDomainName->text(), QStringLiteral("www.abcd12") + ServiceDomain);
    // With plain text the label shows the name literally and does not interpret it as markup.
    EXPECT_EQ(builder->labDomainName->textFormat(), Qt::PlainText);
    EXPECT_TRUE(builder->labDomainName->font().bold());
    EXPECT_EQ(builder->labDomainName->font().pointSizeF(), 12.0);
    EXPECT_EQ(builder->labDomainName->palette().color(QPalette::WindowText), QColor(255, 0, 0));
    // The buttons move to fixed places counted from 4590 twips: the mirror button stands at 5745,
    // and the two teaching buttons share one place at 7800.
    EXPECT_EQ(Form::leftTwips(builder->cmdRegDomain), 4590);
    EXPECT_EQ(Form::leftTwips(builder->cmdSaveMirrorFile), 4590 + 1155);
    EXPECT_EQ(Form::leftTwips(builder->cmdOpenTeach), 4590 + 3210);
    EXPECT_EQ(Form::leftTwips(builder->cmdCloseTeach), 4590 + 3210);
    for (int area : {6, 11, 22, 23})
        EXPECT_EQ(builder->view(area)->refreshCount(), 1) << area;
    // The four areas are refreshed once each and in this order, so a repeated or swapped refresh
    // fails here.
    EXPECT_EQ(builder->refreshed, (QStringList{"webPage(6)", "webPage(11)", "webPage(22)", "webPage(23)"}));
    keepPicture(builder, QStringLiteral("builder-domain-bar.png"));

    // The movie is installed with its recorded length: the page and the certificate.
    EXPECT_EQ(readFileBytes(CongratulationPagePath()), CongratulationPageBytes(CurrentUser));
    // The certificate is the one modal form that reached the handler, and it appeared once.
    EXPECT_EQ(seen, QStringList{"frm站长证书"});

    // The next login answers the name.
    const CallOutcome login = CallService(ServiceWsdlUrl(ServiceHost(FixedHost::Account), QStringLiteral("shopwebser001")),
                                          QStringLiteral("LoginSoft2"),
                                          {CurrentUser, LoginDigestFromMd5(LoginField(5)), QStringLiteral("127.0.0.1"),
                                           QStringLiteral("m1"), AppVersion, QStringLiteral("n1")});
    ASSERT_TRUE(login.ok);
    // The answer is in wire form: it has to be restored before it can be parsed as a table. Field
    // 12 of the first record is the same field that LoginField(12) reads.
    EXPECT_EQ(ParseTable(QStringLiteral("LoginBackInfo"), RestoreWireText(login.answer, WirePrefix::Login)).first().value(12),
              QStringLiteral("abcd12"));

    // A second press stops at once; the test still works.
    service->requestLog().clear();
    MsgBox::clear();
    openRegistration([&](frm注册域名& d) {
        d.txtDomainName->setText(QStringLiteral(" Other1 "));
        d.chkXY->setChecked(true);
        QTest::mouseClick(d.cmdRegister, Qt::LeftButton);
        // With a domain in the login record the press stops before anything else happens: " Other1
        // " keeps its blanks and capital, and no request is sent. Testing a name stays possible
        // for such a member.
        EXPECT_EQ(MsgBox::last().text, AlreadyRegisteredMessage(QStringLiteral("abcd12")));
        EXPECT_EQ(d.txtDomainName->text(), QStringLiteral(" Other1 "));
        EXPECT_TRUE(calls().isEmpty());
        QTest::mouseClick(d.cmdTestDomain, Qt::LeftButton);
        EXPECT_EQ(calls(), QStringList{"TestDomain"});
    });
}

// One dialog stays open through all cases, so each failure must leave it ready for the next press.
TEST_F(DomainRegistrationTest, RefusalsAndFailuresLeaveTheMemberAndTheBuilderAsTheyWere)
{
    Http::setTimeouts({5000, 800});
    struct Case {
        Fault fault;
        QString message;  // empty: the network-error window
    };
    const QString unexpected = QStringLiteral("抱歉！遇到意外错误，请您稍后再试...");
    // The codes are matched exactly, and "ok_0001_2030-01-01" in small letters counts as an
    // unexpected answer, not as a success. When the service description cannot be fetched, the
    // network-error window appears in place of a message.
    const Case cases[] = {
        {{Fault::Kind::Refusal, "RegDomainName2", 0, 0, "Error_0006", 1}, QStringLiteral("抱歉！域名“abcd12”中包含系统关键字，不能被注册。")},
        {{Fault::Kind::Refusal, "RegDomainName2", 0, 0, "Error_0007", 1}, QStringLiteral("抱歉！您不能注册域名“abcd12”。")},
        {{Fault::Kind::Refusal, "RegDomainName2", 0, 0, "Error_0008", 1}, QStringLiteral("抱歉！域名“abcd12”已经被注册，您不能注册此域名。")},
        {{Fault::Kind::Refusal, "RegDomainName2", 0, 0, "Error_0011", 1}, QStringLiteral("抱歉！您不能注册域名“abcd12”。")},
        {{Fault::Kind::Refusal, "RegDomainName2", 0, 0, "Error_0020", 1}, unexpected},
        {{Fault::Kind::Refusal, "RegDomainName2", 0, 0, "ok_0001_2030-01-01", 1}, unexpected},
        {{Fault::Kind::DescriptionNotFound, "shopwwwser001", 404, 0, {}, 1}, {}},
        // A failed call names its cause, as the downloads do.
        // Still running when the client gave up: the name may yet be registered.
        {{Fault::Kind::Delay, "RegDomainName2", 0, 3000, {}, 1}, kChangeNotKnownMessage + QStringLiteral("\r\r原因：服务器没有及时回答。")},
        {{Fault::Kind::SoapFault, "RegDomainName2", 500, 0, "server exploded", 1},
         kUnexpectedErrorMessage + QStringLiteral("\r\r原因：服务返回了错误。")},
    };
    openRegistration([&](frm注册域名& d) {
        d.chkXY->setChecked(true);
        for (const Case& c : cases) {
            SCOPED_TRACE(c.message.toStdString());
            service->faults().add(c.fault);
            Forms::clearModalHistory();
            MsgBox::clear();
            // Typed with capitals again for each case, so that the "abcd12" expected below comes
            // from this press and not from an earlier one.
            d.txtDomainName->setText(QStringLiteral("AbCd12"));
            // Each press asks the question anew and uses up one answer.
            MsgBox::queueAnswer(MsgBox::Result::Ok);
            QTest::mouseClick(d.cmdRegister, Qt::LeftButton);
            if (c.message.isEmpty()) {
                EXPECT_TRUE(Forms::modalHistory().contains("frmNetError"));
                // The single message is the question; the network-error window is a form and does
                // not count among the messages.
                EXPECT_EQ(MsgBox::shown().size(), 1);
            } else {
                EXPECT_EQ(MsgBox::last().text, c.message);
            }
            EXPECT_EQ(d.txtDomainName->text(), QStringLiteral("abcd12"));
            EXPECT_TRUE(d.txtDomainName->isEnabled());
            EXPECT_TRUE(d.cmdRegister->isEnabled());
            EXPECT_TRUE(d.picNetToService->isHidden());
            // Nothing that marks a registered member may change on a failure: the login record,
            // the dialog's result and the builder's controls stay as they were.
            EXPECT_TRUE(LoginField(12).isEmpty());
            EXPECT_EQ(DialogResult, 0);
            EXPECT_FALSE(builder->txtDomainName->isHidden());
            EXPECT_TRUE(builder->cmdViewMySite->isHidden());
            for (int area : {6, 11, 22, 23})
                EXPECT_EQ(builder->view(area)->refreshCount(), 0);
            // A fault that was not used up would otherwise strike in the next case.
            service->faults().clear();
        }
        // The test's failures.
        const Case testCases[] = {
            {{Fault::Kind::DescriptionNotFound, "shopwwwser001", 404, 0, {}, 1}, {}},
            {{Fault::Kind::Delay, "TestDomain", 0, 3000, {}, 1}, kUnexpectedErrorMessage + QStringLiteral("\r\r原因：服务器没有及时回答。")},
            {{Fault::Kind::SoapFault, "TestDomain", 500, 0, "server exploded", 1},
             kUnexpectedErrorMessage + QStringLiteral("\r\r原因：服务返回了错误。")},
            {{Fault::Kind::HtmlErrorPage, "TestDomain", 200, 0, {}, 1},
             kUnexpectedErrorMessage + QStringLiteral("\r\r原因：服务的回答无法读取。")},
        };
        // The box still holds "abcd12" from the last case, so these clicks get past the local
        // check. A late answer is an ordinary unexpected error here, because testing a name
        // changes nothing on the service; a late registration has its own message for an unknown
        // outcome.
        for (const Case& c : testCases) {
            service->faults().add(c.fault);
            Forms::clearModalHistory();
            MsgBox::clear();
            QTest::mouseClick(d.cmdTestDomain, Qt::LeftButton);
            if (c.message.isEmpty()) {
                EXPECT_TRUE(Forms::modalHistory().contains("frmNetError"));
            } else {
                EXPECT_EQ(MsgBox::last().text, c.message);
            }
            EXPECT_TRUE(d.cmdTestDomain->isEnabled());
            EXPECT_TRUE(d.picNetToService->isHidden());
            service->faults().clear();
        }
    });
    EXPECT_TRUE(storedDomain().isEmpty());
    EXPECT_FALSE(QFileInfo::exists(CongratulationPagePath()));
}

// The movie decides only about the page and the certificate. The registration itself, the login
// record and the builder's state do not depend on it.
TEST_F(DomainRegistrationTest, WithoutTheRecordedMovieTheRegistrationCompletesWithoutPageOrCertificate)
{
    QTemporaryDir install;
    ASSERT_TRUE(install.isValid());
    // Points the program at a temporary install folder, where the movie can be shortened or left
    // out without touching the real one.
    Paths::setInstallRoot(install.path());
    const QByteArray movie = readFileBytes(QStringLiteral(VELMORA_SOURCE_DIR "/resources/data/Congratulation.swf"));
    struct Case {
        const char* name;
        std::optional<QByteArray> movie;
    };
    // Each label is also the domain registered in its case, so it has to pass the name rules and
    // differ from the other. One byte less is enough to fail the length check, and no value means
    // no file.
    const Case cases[] = {{"shorta", movie.chopped(1)}, {"missingb", std::nullopt}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Removed first, so the case without a movie does not find the one from the case before.
        QFile::remove(install.filePath("data/Congratulation.swf"));
        if (c.movie)
            writeFileBytes(install.filePath("data/Congratulation.swf"), *c.movie);
        // Both sides have to forget the previous name. With field 12 still set the dialog would
        // stop at once, and with the stored domain still set the service would refuse a second
        // name.
        ASSERT_TRUE(localservice::SetMemberDomain(service->state(), localservice::kDemoMember, QString()));
        LoginInfo[12].clear();
        Forms::clearModalHistory();
        openRegistration([&](frm注册域名& d) {
            d.txtDomainName->setText(QString::fromLatin1(c.name));
            d.chkXY->setChecked(true);
            MsgBox::queueAnswer(MsgBox::Result::Ok);
            QTest::mouseClick(d.cmdRegister, Qt::LeftButton);
        });
        EXPECT_EQ(LoginField(12), QString::fromLatin1(c.name));
        EXPECT_EQ(storedDomain(), QString::fromLatin1(c.name));
        EXPECT_FALSE(Forms::isLoaded(QStringLiteral("frm注册域名")));
        EXPECT_TRUE(builder->txtDomainName->isHidden());
        EXPECT_FALSE(QFileInfo::exists(CongratulationPagePath()));
        EXPECT_FALSE(Forms::modalHistory().contains("frm站长证书"));
    }
}

TEST_F(DomainRegistrationTest, TheAgreementOpensInTheWebPageWindow)
{
    // The ampersand makes the key a real test of the encoding: left as it is, it would end k1 and
    // begin another parameter.
    LoginInfo[11] = QStringLiteral("key&1");
    openRegistration([&](frm注册域名& d) { QTest::mouseClick(d.labXY, Qt::LeftButton); });
    EXPECT_TRUE(Forms::modalHistory().contains("frmWebFrame"));
    EXPECT_EQ(WebPageURL, QStringLiteral("http://www") + ServiceDomain + QStringLiteral("/dnsagreement.html?k1=key%261&k2=") +
                              LoginField(6));
    // The stand-in serves the page there and logs the keys.
    const Http::Response page = Http::get(WebPageURL);
    EXPECT_EQ(page.status, 200);
    EXPECT_TRUE(QString::fromUtf8(page.body).contains(QStringLiteral("子域名注册协议")));
    const localservice::LoggedRequest logged = service->requestLog().of("/dnsagreement.html").value(0);
    // The key arrives decoded, so "key&1" survives the way into the address as "key%261" and back.
    EXPECT_EQ(logged.queryValue("k1"), QStringLiteral("key&1"));
    EXPECT_EQ(logged.queryValue("k2"), LoginField(6));
}

}  // namespace

namespace {

// The stand-in's side of both calls, called as the dialog calls them.
TEST_F(DomainRegistrationTest, TheServiceJudgesNamesAndRegistersOnlyOnce)
{
    addMember(QStringLiteral("other"));
    ASSERT_TRUE(localservice::SetMemberDomain(service->state(), QStringLiteral("other"), QStringLiteral("taken1")));
    const QString url = ServiceWsdlUrl(ServiceHost(HostRole::Site), QStringLiteral("shopwwwser001"));
    // Name and digest are the two things that vary between the calls; the other arguments are the
    // demo member's own.
    const auto reg = [&](const QString& name, const QString& digest) {
        return CallService(url, QStringLiteral("RegDomainName2"), {CurrentUser, digest, LoginField(6), name, AppVersion})
            .answer;
    };
    // The two calls use different codes for the same reason: a taken name is Error_0003 here and
    // Error_0008 at registration, a keyword 0001 and 0006, a broken rule 0002 and 0007. The last
    // name has 31 characters.
    const std::pair<const char*, const char*> tests[] = {
        {"free12", "OK_0001"}, {"Taken1", "Error_0003"}, {"velmora1", "Error_0001"},
        {"ab", "Error_0002"},  {"wwwshop", "Error_0002"}, {"abcdefghijklmnopqrstuvwxyz12345", "Error_0002"},
    };
    for (const auto& [name, answer] : tests)
        EXPECT_EQ(CallService(url, QStringLiteral("TestDomain"), {QString::fromLatin1(name)}).answer,
                  QString::fromLatin1(answer))
            << name;
    const std::pair<const char*, const char*> refusals[] = {
        {"taken1", "Error_0008"}, {"myadmin", "Error_0006"}, {"ab", "Error_0007"}};
    for (const auto& [name, answer] : refusals)
        EXPECT_EQ(reg(QString::fromLatin1(name), LoginField(5)), QString::fromLatin1(answer)) << name;
    // The name is free, so the wrong digest is the reason for the refusal. Error_0001 means
    // something else here than in the answers to TestDomain.
    EXPECT_EQ(reg(QStringLiteral("free12"), QStringLiteral("wrong")), QStringLiteral("Error_0001"));
    EXPECT_TRUE(storedDomain().isEmpty());

    // A registration runs for one year from today. The same date has to come back in the answer,
    // behind "OK_0001_", and stand in the member's record.
    const QString expiry = QDate::currentDate().addYears(1).toString(QStringLiteral("yyyy-MM-dd"));
    EXPECT_EQ(reg(QStringLiteral("free12"), LoginField(5)), QStringLiteral("OK_0001_") + expiry);
    EXPECT_EQ(storedDomain(), QStringLiteral("free12"));
    {
        // FindMember hands out a pointer into the shared state, so the mutex is held while it is
        // read. The block releases it before the next service call.
        QMutexLocker lock(&service->state().mutex());
        EXPECT_EQ(localservice::FindMember(service->state(), localservice::kDemoMember)
                      ->value(localservice::MemberField::DomainExpiry),
                  expiry);
    }
    // "free13" is not taken, so the refusal comes from the member having a domain already. The
    // first name must remain stored.
    EXPECT_EQ(reg(QStringLiteral("free13"), LoginField(5)), QStringLiteral("Error_0009"));
    EXPECT_EQ(CallService(url, QStringLiteral("TestDomain"), {QStringLiteral("free12")}).answer,
              QStringLiteral("Error_0003"));
    EXPECT_EQ(storedDomain(), QStringLiteral("free12"));
}

}  // namespace
