#include "store/ServiceCall.h"

#include "platform/forms/MsgBox.h"
#include "platform/soap/SoapClient.h"
#include "platform/soap/XmlText.h"

namespace {

std::function<void()>& networkErrorHook()
{
    static std::function<void()> hook;
    return hook;
}

CallOutcome::Failure failureOf(SoapError::Kind kind)
{
    switch (kind) {
    case SoapError::Kind::WsdlNotLoadable: return CallOutcome::WsdlNotLoadable;
    case SoapError::Kind::TimeOut: return CallOutcome::TimeOut;
    case SoapError::Kind::Other: break;
    }
    return CallOutcome::Other;
}

}  // namespace

QString FixedHostPrefix(FixedHost host)
{
    switch (host) {
    case FixedHost::Account: return QStringLiteral("passport");
    case FixedHost::Pages: return QStringLiteral("home");
    case FixedHost::Static: return QStringLiteral("static");
    }
    return {};
}

QString RoleHostPrefix(HostRole role, const QString& memberPrefix)
{
    QString prefix = memberPrefix.toLower();
    switch (role) {
    case HostRole::Service: return prefix.replace(QLatin1String("www"), QLatin1String("web"));
    case HostRole::Picture: return prefix.replace(QLatin1String("www"), QLatin1String("img"));
    case HostRole::Frame: return prefix.replace(QLatin1String("www"), QLatin1String("frm"));
    case HostRole::Site: break;
    }
    return prefix;
}

QString ServiceHost(HostRole role, const QString& memberPrefix) { return RoleHostPrefix(role, memberPrefix) + ServiceDomain; }

QString ServiceHost(FixedHost host) { return FixedHostPrefix(host) + ServiceDomain; }

QString ServiceWsdlUrl(const QString& host, const QString& serviceName)
{
    return QStringLiteral("http://") + host + QStringLiteral("/services/") + serviceName + QStringLiteral(".asmx?WSDL");
}

qsizetype DataAnswerBytes(QStringView data) { return Soap::escapedTextBytes(kDataOk) + Soap::escapedTextBytes(data); }

qsizetype UploadedDataAnswerBytes(QStringView uploaded)
{
    // One pass over a site's worth of text: each character as the answer
    // carries it once given back, escaped as escapeText writes it (UTF-8,
    // "&amp;", "&lt;" and "&gt;", "&#13;", nothing for what XML cannot carry).
    qsizetype bytes = Soap::escapedTextBytes(kDataOk);
    qsizetype run = 0;  // apostrophes in a row: a run of n comes back as (n + 1) / 2
    const char16_t* c = uploaded.utf16();
    const qsizetype n = uploaded.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t u = c[i];
        if (u == u'\'') {
            ++run;
            continue;
        }
        bytes += run - run / 2;
        run = 0;
        if (u >= 0x20 && u < 0x80) {
            // "<" is "&x_;" once given back, "&amp;x_;" in the answer.
            bytes += u == u'&' ? 5 : (u == u'<' || u == u'>') ? 8 : 1;
        } else if (u < 0x20) {
            bytes += u == u'\r' ? 5 : (u == u'\t' || u == u'\n') ? 1 : 0;
        } else if (u < 0x800) {
            bytes += 2;
        } else if (QChar::isHighSurrogate(u)) {
            if (i + 1 < n && QChar::isLowSurrogate(c[i + 1])) {
                bytes += 4;
                ++i;
            }
        } else if (!QChar::isLowSurrogate(u) && u != 0xFFFE && u != 0xFFFF) {
            bytes += 3;
        }
    }
    return bytes + run - run / 2;
}

qsizetype UploadedDataAnswerBytes(QByteArrayView uploadedUtf8)
{
    // Each character as escapeText writes it: UTF-8 as it is, "&" as "&amp;",
    // "<" and ">" as "&lt;" and "&gt;", a carriage return as "&#13;".
    qsizetype bytes = Soap::escapedTextBytes(kDataOk) + uploadedUtf8.size();
    qsizetype run = 0;
    for (const char c : uploadedUtf8) {
        if (c == '\'') {
            ++run;
            continue;
        }
        bytes -= run / 2;
        run = 0;
        if (c == '&' || c == '\r')
            bytes += 4;
        else if (c == '<' || c == '>')
            bytes += 3 + 4;
    }
    return bytes - run / 2;
}

namespace {

// Runs one step of a call; its failure as CallService tells it. The outcome
// is ok when the step went through, with what `step` put in it.
template <class Step>
CallOutcome callStep(Step&& step)
{
    CallOutcome out;
    try {
        step(out);
        out.ok = true;
    } catch (const SoapError& e) {
        out.error = e.description();
        out.errorNumber = e.number();
        out.failure = failureOf(e.kind());
        out.outcomeUnknown = e.outcomeUnknown();
    } catch (const std::exception& e) {
        out.error = QString::fromLocal8Bit(e.what());
        out.failure = CallOutcome::Other;
    }
    out.ended = std::chrono::steady_clock::now();
    return out;
}

}  // namespace

CallOutcome CallService(const QString& wsdlUrl, const QString& method, const QList<QVariant>& args)
{
    return SendServiceCall(PrepareServiceCall(wsdlUrl, method, args));
}

PreparedServiceCall PrepareServiceCall(const QString& wsdlUrl, const QString& method, const QList<QVariant>& args)
{
    PreparedServiceCall prepared;
    auto client = std::make_shared<SoapClient>(ServiceDomain);
    prepared.failed = callStep([&](CallOutcome&) {
        client->init(wsdlUrl);
        prepared.call = client->prepare(method, args);
    });
    if (prepared.failed.ok)
        prepared.client = std::move(client);
    return prepared;
}

CallOutcome SendServiceCall(const PreparedServiceCall& prepared)
{
    if (!prepared.client)
        return prepared.failed;
    return callStep([&](CallOutcome& out) { out.answer = prepared.client->send(prepared.call); });
}

CallOutcome CallChange(const QString& wsdlUrl, const QString& method, const QList<QVariant>& args,
                       const ChangeReadBack& readBack)
{
    CallOutcome out = CallService(wsdlUrl, method, args);
    out.changes = true;
    if (out.ok || !out.outcomeUnknown || !readBack)
        return out;
    QString answer;
    ChangeFound found = readBack(answer);
    // A call that timed out may still be running: finding the change not
    // made yet does not say that it will not be.
    if (found == ChangeFound::NotMade && out.failure == CallOutcome::TimeOut)
        found = ChangeFound::NotKnown;
    switch (found) {
    case ChangeFound::Made:
        out.ok = true;
        out.answer = answer;
        out.error.clear();
        out.errorNumber = 0;
        out.failure = CallOutcome::None;
        out.outcomeUnknown = false;
        break;
    case ChangeFound::NotMade: out.outcomeUnknown = false; break;
    case ChangeFound::NotKnown: break;
    }
    return out;
}

CallOutcome::Failure ClassifyFailure(const QString& description)
{
    if (description.contains(QLatin1String("WSDLReader")))
        return CallOutcome::WsdlNotLoadable;
    if (description.toLower().contains(QLatin1String("connection time out")))
        return CallOutcome::TimeOut;
    return CallOutcome::Other;
}

QString CallFailureCause(const CallOutcome& outcome)
{
    // The client writes its sentence, then the detail in brackets
    // (Http::withDetail); a description without them is the library's words.
    const qsizetype detail = outcome.error.indexOf(u'（');
    if (detail <= 0)
        return QString();
    const QString sentence = outcome.error.first(detail).trimmed();
    return sentence.endsWith(u'。') ? sentence : QString();
}

QString CallFailureMessage(const QString& generalMessage, const CallOutcome& outcome)
{
    const QString cause = CallFailureCause(outcome);
    return cause.isEmpty() ? generalMessage : generalMessage + QStringLiteral("\r\r原因：") + cause;
}

void ReportCallFailure(const CallOutcome& outcome, const QString& generalMessage, bool reportTimeOut)
{
    if (!outcome.account.isEmpty()) {
        MsgBox::info(outcome.account);
        return;
    }
    if (outcome.changes && outcome.outcomeUnknown) {
        MsgBox::info(CallFailureMessage(kChangeNotKnownMessage, outcome));
        return;
    }
    // The client's own kind when it has one: a fault text that happens to
    // contain a marker must not change the class.
    const CallOutcome::Failure kind =
        outcome.failure != CallOutcome::None ? outcome.failure : ClassifyFailure(outcome.error);
    switch (kind) {
    case CallOutcome::WsdlNotLoadable:
        ShowNetworkError();
        return;
    case CallOutcome::TimeOut:
        MsgBox::info(reportTimeOut ? kNetworkBusyMessage : CallFailureMessage(generalMessage, outcome));
        return;
    default:
        MsgBox::info(CallFailureMessage(generalMessage, outcome));
        return;
    }
}

void SetNetworkErrorHook(std::function<void()> hook) { networkErrorHook() = std::move(hook); }

void ShowNetworkError()
{
    if (networkErrorHook())
        networkErrorHook()();
}
