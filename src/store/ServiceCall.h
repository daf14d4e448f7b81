#pragma once
// The one convention of every exchange with the service's web services: how a
// service's address is formed from a host role, how one call is made, which
// answer texts exist and how a failed call is classified and reported.
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QVariant>

#include <chrono>
#include <functional>
#include <memory>

#include "platform/soap/SoapClient.h"

#include "store/MemberContext.h"

// Hosts formed from the member's host prefix (login field 6).
enum class HostRole {
    Service,  // lower-cased prefix, "www" -> "web": shopwebser001, webser002
    Picture,  // lower-cased prefix, "www" -> "img": shopimgser001, pictures
    Frame,    // lower-cased prefix, "www" -> "frm": account and widget pages
    Site,     // lower-cased prefix unchanged: shopwwwser001, shopwwwser002
};

// Hosts of the service that do not depend on the member.
enum class FixedHost {
    Account,  // login and registration (regser001; shopwebser001 before a first login)
    Pages,    // main-window pages, template galleries and records, adverts, help, suggestions
    Static,   // stock images and placeholder pages
};

// The host prefix of a fixed host ("passport", "home", "static"). The stand-in
// service routes by the same table.
QString FixedHostPrefix(FixedHost host);

// The host prefix of a role for a member prefix: every "www" of the
// lower-cased prefix replaced as the role says.
QString RoleHostPrefix(HostRole role, const QString& memberPrefix);

// prefix + ServiceDomain.
QString ServiceHost(HostRole role, const QString& memberPrefix = UserHost);
QString ServiceHost(FixedHost host);

// "http://" + host + "/services/" + serviceName + ".asmx?WSDL"
QString ServiceWsdlUrl(const QString& host, const QString& serviceName);

// What one call gave.
struct CallOutcome {
    enum Failure { None, WsdlNotLoadable, TimeOut, Other };
    bool ok = false;
    QString answer;   // the service's answer when ok
    QString error;    // the failure's description when not ok
    int errorNumber = 0;
    Failure failure = None;
    // No answer told how the call went although it may have reached the
    // service (SoapError::outcomeUnknown): a call that changes something
    // must read back what the service holds before it reports a failure.
    bool outcomeUnknown = false;
    // The call changes what the service holds (CallChange). With
    // outcomeUnknown still set, reading back could not tell whether it did.
    bool changes = false;
    // When the call ended, on the monotonic clock: for a call given up on,
    // the moment from which the time it may still land is counted.
    std::chrono::steady_clock::time_point ended;
    // What the caller learnt of a change whose answer was lost by reading
    // back what the service holds, for the member, whole: ReportCallFailure
    // tells it as it is, in place of a general message. "" for none.
    QString account;
};

// One call: a new client initialised with the description's address, the
// method called with the arguments in order (QString text, QByteArray bytes),
// the client released. Nothing survives between calls. Never throws. The
// client follows no redirect, posts only to hosts of ServiceDomain and refuses
// a description or an answer longer than Soap::kMaxDocumentBytes.
CallOutcome CallService(const QString& wsdlUrl, const QString& method, const QList<QVariant>& args);

// The same call in two steps, so that a call may be made ready (its
// description fetched, its envelope built: nothing that changes anything)
// while something else must happen before its request leaves. Either may run
// on any thread: neither reads the member's data but ServiceDomain.
struct PreparedServiceCall {
    std::shared_ptr<SoapClient> client;  // none when it could not be made ready
    SoapClient::Prepared call;
    CallOutcome failed;  // why not, as CallService would have told it
};
PreparedServiceCall PrepareServiceCall(const QString& wsdlUrl, const QString& method, const QList<QVariant>& args);
// Sends a call made ready; one that was not is its failure, nothing sent.
CallOutcome SendServiceCall(const PreparedServiceCall& prepared);

// What reading back the service found of a change whose answer was lost.
enum class ChangeFound { Made, NotMade, NotKnown };
// Asks the service whether it holds the change; on Made sets `answer` to the
// answer the call would have given, which the caller goes on with.
using ChangeReadBack = std::function<ChangeFound(QString& answer)>;

// One call that changes something: CallService, and when no answer told how
// it went (outcomeUnknown), the read-back, if there is one. Made: a success
// with the read-back's answer. NotMade: a plain failure (outcomeUnknown
// cleared), unless the call timed out, when it may still be carried out.
// NotKnown, or no read-back: the failure stays unknown and
// ReportCallFailure says that it is not known whether the change was made.
// Every call that changes something goes through here, so that the member
// is never told "failed" for a change the service carried out.
CallOutcome CallChange(const QString& wsdlUrl, const QString& method, const QList<QVariant>& args,
                       const ChangeReadBack& readBack = {});

// The classes of a failure by its description text, in this order: the
// description cannot be loaded ("WSDLReader", exact case), a time-out
// ("connection time out" in any case), anything else.
CallOutcome::Failure ClassifyFailure(const QString& description);

// The callers' general message and the busy message of the login and the registration.
inline const QString kUnexpectedErrorMessage = QStringLiteral("错误:抱歉！遇到意外错误，请您稍后再试...");
inline const QString kNetworkBusyMessage = QStringLiteral("抱歉，网络繁忙，请稍后再试...");
// A change whose answer was lost and could not be read back.
inline const QString kChangeNotKnownMessage =
    QStringLiteral("抱歉！没有收到服务器的回答，无法确定刚才的操作是否已经完成。\r请您稍后查看结果，确认没有完成后再试...");

// The cause of a failed call in the member's words, as the client names it
// before its technical detail (Http::failureSentence and the client's own
// sentences: no answer in time, a fault or error status from the service, an
// answer that cannot be read); "" when the description names none.
QString CallFailureCause(const CallOutcome& outcome);
// The caller's general message with the cause after it, when there is one.
QString CallFailureMessage(const QString& generalMessage, const CallOutcome& outcome);

// Reports a failed call. An outcome with an account is told that account.
// A change whose outcome is not known (CallChange) is told so, with the
// cause, whatever the caller's message: it may have been made. Otherwise by the outcome's failure kind (by its description
// when the kind is None): the network-error hook for an unloadable description
// (no message box); the busy message for a time-out when the caller tells
// time-outs apart (otherwise a time-out is reported as anything else); the
// caller's general message with the cause (CallFailureMessage) for everything
// else (title "提示", information icon).
void ReportCallFailure(const CallOutcome& outcome, const QString& generalMessage = kUnexpectedErrorMessage,
                       bool reportTimeOut = false);

// The network-error window. The shell points this at frmNetError; until then
// (and in tests that set nothing) reporting such a failure shows nothing.
void SetNetworkErrorHook(std::function<void()> hook);
void ShowNetworkError();

// Answer families.
inline const QString kPlainOk = QStringLiteral("OK_0001");
inline const QString kDataOk = QStringLiteral("OK_0001_");
inline const QString kLocalFailure = QStringLiteral("Error_0000");
inline const QString kLoginOk = QStringLiteral("__Login__OK__");
inline const QString kRegOk = QStringLiteral("__Reg__OK__");

// Plain success: the answer is exactly "OK_0001".
inline bool IsPlainSuccess(const QString& a) { return a == kPlainOk; }
// Success with data: the first eight characters are exactly "OK_0001_".
inline bool IsDataSuccess(const QString& a) { return a.startsWith(kDataOk); }
// The data of such an answer: the rest from the ninth character.
inline QString AnswerData(const QString& a) { return a.mid(kDataOk.size()); }
// The bytes of the answer text kDataOk + data as an answer envelope carries
// it (escaped XML element content in UTF-8), to hold against Soap::kMaxResultBytes.
qsizetype DataAnswerBytes(QStringView data);
// The same for tables uploaded in wire form with every apostrophe doubled,
// as the service gives them back once stored: apostrophes single again, and
// an angle bracket sent as it is written "&x_;" or "&d_;".
qsizetype UploadedDataAnswerBytes(QStringView uploaded);
// No character of such tables takes more than this many bytes once given
// back ("<", sent "&x_;", comes back "&amp;x_;" for its first unit alone at
// most): a text whose units times this is within a bound is within it
// without being counted.
inline constexpr qsizetype kMaxUploadedAnswerBytesPerUnit = 8;
// The same for such tables as a request brought them, in UTF-8, every
// character one XML can carry (as a conforming reader gives them).
qsizetype UploadedDataAnswerBytes(QByteArrayView uploadedUtf8);
// Login success: the answer contains "__Login__OK__" anywhere.
inline bool IsLoginSuccess(const QString& a) { return a.contains(kLoginOk); }
// Registration success: the answer begins with "__Reg__OK__".
inline bool IsRegSuccess(const QString& a) { return a.startsWith(kRegOk); }
