#include "site/ContentSlots.h"

#include <QLocale>
#include <QStringList>
#include <QUrl>
#include <cmath>

#include "platform/core/Numbers.h"
#include "platform/text/CodePage.h"
#include "site/SiteConstants.h"
#include "store/FileReplace.h"
#include "store/HtmlEscape.h"
#include "store/MemberContext.h"

namespace {

// An address the browser loads as it stands; anything else is a local path.
bool SlotPictureIsAddress(const QString& picture)
{
    const QUrl url(picture);
    return url.isValid() && url.scheme().size() > 1 && picture.contains(QLatin1String("://"));
}

// Rounds the decimal text of a non-negative number ("2.675") to two places,
// halves up, on its digits: the binary value of 2.675 lies below the half.
QString SlotRoundDecimalText(const QString& digits)
{
    QString whole = digits.section(QLatin1Char('.'), 0, 0);
    QString frac = digits.section(QLatin1Char('.'), 1, 1);
    if (whole.isEmpty())
        whole = QStringLiteral("0");
    const bool up = frac.size() > 2 && frac.at(2) >= QLatin1Char('5');
    frac = frac.left(2).leftJustified(2, QLatin1Char('0'));
    QString all = whole + frac;
    if (up) {
        qsizetype i = all.size() - 1;
        while (i >= 0 && all.at(i) == QLatin1Char('9')) {
            all[i] = QLatin1Char('0');
            --i;
        }
        if (i < 0)
            all.prepend(QLatin1Char('1'));
        else
            all[i] = QChar(all.at(i).unicode() + 1);
    }
    return all.left(all.size() - 2) + QLatin1Char('.') + all.right(2);
}

}  // namespace

namespace {

// The page is written in the code page without naming it, so the browser
// guesses the page's encoding; an album name such as "dadivir热点关注" in a
// stored address would then be read wrongly and the picture not found. Its
// characters beyond ASCII go in as UTF-8 escapes, which the service reads
// alike; the rest of the address stays as it was.
QString SlotAddressAsciiOnly(const QString& address)
{
    QString out;
    out.reserve(address.size());
    for (qsizetype i = 0; i < address.size(); ++i) {
        const QChar c = address.at(i);
        if (c.unicode() < 0x80) {
            out.append(c);
            continue;
        }
        const qsizetype width = c.isHighSurrogate() && i + 1 < address.size() && address.at(i + 1).isLowSurrogate() ? 2 : 1;
        out.append(QString::fromLatin1(address.mid(i, width).toUtf8().toPercentEncoding()));
        i += width - 1;
    }
    return out;
}

}  // namespace

QString SlotPreviewPageText(const QString& picture, const QString& width, const QString& height)
{
    QString element;
    if (!picture.isEmpty()) {
        const QString address = SlotPictureIsAddress(picture)
                                    ? SlotAddressAsciiOnly(picture)
                                    : QUrl::fromLocalFile(picture).toString(QUrl::FullyEncoded);
        element = QStringLiteral("<img src=\"") + HtmlAttributeText(address) + QStringLiteral("\" width=\"")
                  + width + QStringLiteral("\" height=\"") + height + QStringLiteral("\" />");
    }
    const QStringList lines = {
        QStringLiteral("<html>"),
        QStringLiteral("<head>"),
        QStringLiteral("<title>www") + ServiceDomain + QStringLiteral("</title>"),
        QStringLiteral("<style type=\"text/css\">"),
        QStringLiteral("<!--"),
        QStringLiteral("body {"),
        QStringLiteral("    margin-left: 0px;"),
        QStringLiteral("    margin-top: 0px;"),
        QStringLiteral("    margin-right: 0px;"),
        QStringLiteral("    margin-bottom: 0px;"),
        QStringLiteral("}"),
        QStringLiteral("-->"),
        QStringLiteral("</style></head>"),
        QStringLiteral("<body>"),
        element,
        QStringLiteral("</body>"),
        QStringLiteral("</html>"),
    };
    return lines.join(CR);
}

void WriteGoodsPreviewPage(const QString& picture, const QString& pagePath, const QString& width,
                           const QString& height)
{
    const QByteArray bytes = CodePage::encode(SlotPreviewPageText(picture, width, height));
    ReplaceFileContents(
        pagePath, [&bytes](QIODevice& out) { return out.write(bytes) == bytes.size(); }, nullptr,
        ReplaceSync::Handover);
}

std::optional<QString> ByteLimitCut(const QString& text, qsizetype limit)
{
    const QString trimmed = text.trimmed();
    if (CodePage::ansiByteLength(trimmed) <= limit)
        return std::nullopt;
    // Grow the prefix one whole character at a time while it fits.
    qsizetype fits = 0;
    qsizetype bytes = 0;
    for (qsizetype i = 0; i < trimmed.size();) {
        const qsizetype width = trimmed.at(i).isHighSurrogate() && i + 1 < trimmed.size()
                                        && trimmed.at(i + 1).isLowSurrogate()
                                    ? 2
                                    : 1;
        bytes += CodePage::ansiByteLength(trimmed.mid(i, width));
        if (bytes > limit)
            break;
        i += width;
        fits = i;
    }
    return trimmed.left(fits);
}

QString PriceText(const QString& text)
{
    if (!Numbers::isNumeric(text))
        return text;
    const double value = Numbers::val(text.trimmed());
    if (!std::isfinite(value))
        return text;
    const QString digits = QString::number(std::fabs(value), 'f', QLocale::FloatingPointShortest);
    const QString rounded = SlotRoundDecimalText(digits);
    const bool zero = rounded == QLatin1String("0.00");
    return (value < 0 && !zero ? QStringLiteral("-") : QString()) + rounded;
}
