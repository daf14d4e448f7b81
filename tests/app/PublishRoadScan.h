#pragma once
// The roads by which the program's windows publish the site, found in the
// program's own sources rather than listed by hand: every test that must
// take each of them finds them here.
#include <QList>
#include <QRegularExpression>
#include <QSet>
#include <QString>
#include <QStringList>

#include "ProgramSources.h"

// The calls by which a road publishes (site/Publish.h, site/SiteCommit.h).
inline const QStringList kPublishEntries = {"PublishGuard", "UpdateWebsite", "SendSite", "CommitSiteChange", "CommitSite"};

struct Definition {
    QString owner;  // the class of a member function, "" for a free one
    QString name;
    QString body;
};

// The functions the sources define, as the project writes them: the head
// from the start of a line, the body between a "{" and a "}" each alone on
// its line.
inline QList<Definition> Definitions()
{
    static const QRegularExpression head(QStringLiteral(R"(^[A-Za-z_][^;{}()=]*?[\s*&](?:(\w+)::)?(\w+)\s*\()"),
                                         QRegularExpression::UseUnicodePropertiesOption);
    static const QRegularExpression notHead(QStringLiteral(R"(^(namespace|using|struct|class|enum|static_assert|return|typedef|template)\b)"));
    QList<Definition> out;
    for (const SourceFile& file : ProgramSources({QStringLiteral("*.cpp")})) {
        if (file.path == QLatin1String("site/Publish.cpp") || !file.read)
            continue;
        const QStringList lines = file.text.split(u'\n');
        for (qsizetype i = 0; i < lines.size(); ++i) {
            const QRegularExpressionMatch m = head.match(lines[i]);
            if (!m.hasMatch() || notHead.match(lines[i]).hasMatch())
                continue;
            if (lines[i].contains(u'{')) {  // a definition on one line
                out.append({m.captured(1), m.captured(2), lines[i]});
                continue;
            }
            qsizetype open = i;
            while (open < lines.size() && open - i < 6 && lines[open] != QLatin1String("{") &&
                   !lines[open].trimmed().endsWith(u';'))
                ++open;
            if (open >= lines.size() || lines[open] != QLatin1String("{"))
                continue;
            qsizetype close = open + 1;
            while (close < lines.size() && lines[close] != QLatin1String("}"))
                ++close;
            out.append({m.captured(1), m.captured(2), lines.mid(open, close - open).join(u'\n')});
            i = close;
        }
    }
    return out;
}

// Whether `body` calls `name`: the name and its bracket, not as the tail of
// another name nor as a member of another object.
inline bool Calls(const QString& body, const QString& name)
{
    const QString call = name + u'(';
    for (qsizetype at = body.indexOf(call); at >= 0; at = body.indexOf(call, at + 1)) {
        const QChar before = at > 0 ? body.at(at - 1) : QChar(u' ');
        if (!before.isLetterOrNumber() && before != u'_' && before != u'.' && before != u'>' && before != u':')
            return true;
    }
    return false;
}

// The windows' functions that publish, "frmX::function": those that call a
// publishing entry, a free function of the program's own (named as the
// project names them, with a capital) that does, or another function of the
// same window that does.
inline QSet<QString> PublishingRoads()
{
    const QList<Definition> defs = Definitions();
    QSet<QString> free(kPublishEntries.begin(), kPublishEntries.end());
    QSet<QString> members;
    for (bool grew = true; grew;) {
        grew = false;
        for (const Definition& d : defs) {
            if (d.owner.isEmpty()) {
                if (free.contains(d.name) || d.name.isEmpty() || !d.name.front().isUpper())
                    continue;
                for (const QString& f : free)
                    if (Calls(d.body, f)) {
                        free.insert(d.name);
                        grew = true;
                        break;
                    }
                continue;
            }
            const QString key = d.owner + QStringLiteral("::") + d.name;
            if (members.contains(key))
                continue;
            bool publishes = false;
            for (const QString& f : free)
                publishes = publishes || Calls(d.body, f);
            for (const QString& m : members)
                publishes = publishes || (m.startsWith(d.owner + QStringLiteral("::")) && Calls(d.body, m.section(QStringLiteral("::"), 1)));
            if (publishes) {
                members.insert(key);
                grew = true;
            }
        }
    }
    QSet<QString> roads;
    for (const QString& m : members)
        if (m.startsWith(QLatin1String("frm")))
            roads.insert(m);
    return roads;
}

// The windows that change the site: the classes of those roads.
inline QSet<QString> PublishingWindows()
{
    QSet<QString> windows;
    for (const QString& road : PublishingRoads())
        windows.insert(road.section(QStringLiteral("::"), 0, 0));
    return windows;
}
