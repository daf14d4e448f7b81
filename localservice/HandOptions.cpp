/*
 * Turns the text of the --fault, --notice and --domain options into typed values, through three
 * parsers that don't call one another. Each splits its text at a separator, checks the pieces and
 * returns either a complete value or nullopt with a message in `error`, so a half-read option
 * never reaches the caller. Numbers go through one range check, and failures through one helper
 * that works for each result type.
 */
#include "localservice/HandOptions.h"

#include <QRegularExpression>
#include <QStringList>

#include <algorithm>
#include <iterator>

#include "localservice/Notices.h"

namespace localservice {

namespace {

struct KindName {
    const char* name;
    Fault::Kind kind;
};
// A kind added here without a case in ParseFaultOption's switch falls to the default there and so
// takes no value.
constexpr KindName kKinds[] = {
    {"wsdl404", Fault::Kind::DescriptionNotFound}, {"delay", Fault::Kind::Delay},
    {"status", Fault::Kind::HttpStatus},           {"truncate", Fault::Kind::TruncatedBody},
    {"html", Fault::Kind::HtmlErrorPage},          {"refuse", Fault::Kind::Refusal},
    {"soapfault", Fault::Kind::SoapFault},         {"lose", Fault::Kind::LoseAnswer},
    {"drop", Fault::Kind::DropCall},
};

// Both bounds are inclusive. Empty text, trailing letters and numbers too big for an int all fail
// in toInt, so callers needn't test for a missing number first.
std::optional<int> wholeNumber(const QString& text, int min, int max)
{
    bool ok = false;
    const int n = text.toInt(&ok);
    if (!ok || n < min || n > max)
        return std::nullopt;
    return n;
}

// T can't be deduced from the arguments, so callers name it. `error` may be null, and is left
// untouched when parsing succeeds.
template <class T>
std::optional<T> fail(QString* error, const QString& text)
{
    if (error)
        *error = text;
    return std::nullopt;
}

}  // namespace

std::optional<Fault> ParseFaultOption(const QString& value, QString* error)
{
    // Empty parts are kept, so "drop:Pay::3" gives four parts: no value, then 3 times. A colon
    // always separates, so an answer's text can't contain one.
    const QStringList parts = value.split(QLatin1Char(':'));
    if (parts.size() < 2 || parts.size() > 4)
        return fail<Fault>(error, QStringLiteral("--fault needs KIND:TARGET[:VALUE[:TIMES|@N,N...]], not \"%1\"").arg(value));
    Fault f;
    const auto* kind = std::find_if(std::begin(kKinds), std::end(kKinds),
                                    [&](const KindName& k) { return parts[0] == QLatin1String(k.name); });
    if (kind == std::end(kKinds))
        return fail<Fault>(error, QStringLiteral("unknown fault kind \"%1\"").arg(parts[0]));
    f.kind = kind->kind;
    f.target = parts[1];
    // A missing value and an empty one look the same from here on.
    const QString v = parts.size() > 2 ? parts[2] : QString();
    switch (f.kind) {
    case Fault::Kind::Delay:
        if (auto ms = wholeNumber(v, 0, 600000))
            f.delayMs = *ms;
        else
            return fail<Fault>(error, QStringLiteral("a delay needs milliseconds from 0 to 600000"));
        break;
    case Fault::Kind::HttpStatus:
        if (auto status = wholeNumber(v, 100, 599))
            f.status = *status;
        else
            return fail<Fault>(error, QStringLiteral("a status fault needs an HTTP status from 100 to 599"));
        break;
    case Fault::Kind::Refusal:
    case Fault::Kind::SoapFault:
        if (v.isEmpty())
            return fail<Fault>(error, QStringLiteral("a %1 fault needs the text to answer").arg(parts[0]));
        f.answer = v;
        break;
    default:
        if (!v.isEmpty())
            return fail<Fault>(error, QStringLiteral("a %1 fault takes no value").arg(parts[0]));
        break;
    }
    if (parts.size() == 4 && parts[3].startsWith(QLatin1Char('@'))) {
        // "@3,1,3" gives the ordinals 3, 1: order is kept and repeats are dropped. A bare "@"
        // splits into one empty piece, which fails as a number.
        for (const QString& n : parts[3].mid(1).split(QLatin1Char(','))) {
            const auto ordinal = wholeNumber(n, 1, 1000000);
            if (!ordinal)
                return fail<Fault>(error, QStringLiteral("@ needs request numbers from 1, separated by commas, not \"%1\"")
                                              .arg(parts[3]));
            if (!f.ordinals.contains(*ordinal))
                f.ordinals.append(*ordinal);
        }
    } else if (parts.size() == 4) {
        if (auto times = wholeNumber(parts[3], 1, 1000000))
            f.times = *times;
        else
            return fail<Fault>(error, QStringLiteral("TIMES must be a whole number from 1, or @ and request numbers"));
    }
    return f;
}

std::optional<NoticeOption> ParseNoticeOption(const QString& value, QString* error)
{
    // Only the first "=" separates, so "0=a=b" is row 0 with the text "a=b". "0" and "0=" both
    // give an empty text.
    const qsizetype eq = value.indexOf(QLatin1Char('='));
    const auto row = wholeNumber(eq < 0 ? value : value.left(eq), 0, kNoticeRows - 1);
    if (!row)
        return fail<NoticeOption>(error, QStringLiteral("--notice needs ROW[=TEXT] with ROW from 0 to %1")
                                             .arg(kNoticeRows - 1));
    return NoticeOption{*row, eq < 0 ? QString() : value.mid(eq + 1)};
}

std::optional<DomainOption> ParseDomainOption(const QString& value, QString* error)
{
    // Without a colon this is -1, and left() and mid() then both take the whole text, which is
    // harmless because the check below rejects it.
    const qsizetype colon = value.indexOf(QLatin1Char(':'));
    const QString member = value.left(colon).trimmed();
    // Lower-cased before the checks, so "Shop: News" gives "Shop" and "news", and "WWW" is refused
    // like "www".
    const QString sub = value.mid(colon + 1).trimmed().toLower();
    if (colon < 0 || member.isEmpty() || sub.isEmpty())
        return fail<DomainOption>(error, QStringLiteral("--domain needs NAME:SUB, not \"%1\"").arg(value));
    // One to 63 characters, with no hyphen at either end. A second colon in the option stays in
    // `sub` and fails here.
    static const QRegularExpression label(QStringLiteral("^[a-z0-9](?:[a-z0-9-]{0,61}[a-z0-9])?$"));
    if (!label.match(sub).hasMatch() || sub == QLatin1String("www") || sub == QLatin1String("site"))
        return fail<DomainOption>(error, QStringLiteral("\"%1\" is not a sub-domain: one label of letters, digits "
                                                        "and \"-\", not \"www\" or \"site\"")
                                             .arg(sub));
    return DomainOption{member, sub};
}

}  // namespace localservice
