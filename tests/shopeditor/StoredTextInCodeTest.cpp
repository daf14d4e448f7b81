// Whatever a template's fields hold, the code the member pastes into a shop
// page gives it back to the browser as it was stored: each field of each demo
// template in turn gets a value with references and quotes appended to every
// item, and every attribute of the generated code that holds the value holds
// it whole, as a conforming HTML parser reads the code.
#include <gtest/gtest.h>

#include <QFileInfo>
#include <QRegularExpression>

#include <set>

#include "ParsedPages.h"
#include "TemplateFixtures.h"
#include "shopeditor/PageGenerator.h"

namespace {

// An entity that must stay text, one a browser knows without its ";"
// ("&reg" of "&reg_from"), a quote and the signs of a tag.
const QString kStored = QStringLiteral("Tom&amp;Jerry&lt;b&gt;\"x\"?id=1&reg_from=2");

// The fields that hold the member's own HTML, written into the page as it
// stands: the page, the messenger codes, the description, the notes and the
// texts of the text slots.
std::set<qsizetype> htmlFields(const TemplateRecord& r)
{
    std::set<qsizetype> out{TemplateField::Page, TemplateField::ImCodes, TemplateField::Description,
                            TemplateField::Notes};
    for (qint64 j = 0; j < r.counts().texts; ++j)
        out.insert(r.textBlock(j) + TextBlock::Text);
    return out;
}

// The field with the value appended to each of its items, of either list.
QString withValueInEachItem(const QString& field)
{
    static const QRegularExpression separator(QStringLiteral("\\{,\\}|,"));
    QString out;
    qsizetype from = 0;
    for (const QRegularExpressionMatch& m : separator.globalMatch(field)) {
        out += field.mid(from, m.capturedStart() - from) + kStored + m.captured();
        from = m.capturedEnd();
    }
    return out + field.mid(from) + kStored;
}

TEST(StoredTextInCode, EveryAttributeGivesTheStoredValueBackWhole)
{
    QStringList pages;
    QStringList where;
    for (const QString& name : DemoTemplateNames()) {
        const QStringList record = LoadDemoTemplate(name);
        ASSERT_GT(record.size(), 30) << name.toStdString();
        const GeneratedPage plain = GeneratePage(TemplateRecord(record));
        const std::set<qsizetype> skipped = htmlFields(TemplateRecord(record));
        for (qsizetype f = 0; f < record.size(); ++f) {
            if (skipped.count(f))
                continue;
            QStringList changed = record;
            changed[f] = withValueInEachItem(record.at(f));
            const GeneratedPage page = GeneratePage(TemplateRecord(changed));
            // Only the fields that reach the code are read.
            if (page.code == plain.code && page.workingPage == plain.workingPage)
                continue;
            for (const QString& text : {page.code, page.workingPage}) {
                pages << text;
                where << QFileInfo(name).completeBaseName() + QStringLiteral(" field %1").arg(f);
            }
        }
    }
    ASSERT_FALSE(pages.isEmpty());
    const QList<ParsedPage> read = ParsedPages(pages);
    ASSERT_EQ(read.size(), pages.size());
    int held = 0;
    for (qsizetype i = 0; i < read.size(); ++i)
        for (const ParsedElement& e : read[i].elements)
            for (auto a = e.attributes.begin(); a != e.attributes.end(); ++a) {
                if (!a.value().contains(QLatin1String("Tom")))
                    continue;
                EXPECT_TRUE(a.value().contains(kStored))
                    << where[i].toStdString() << ": " << e.tag.toStdString() << " " << a.key().toStdString() << "=\""
                    << a.value().toStdString() << "\"";
                ++held;
            }
    // Links, tips, pictures, sizes and styles: many attributes carry a field.
    EXPECT_GT(held, 20);
}

}  // namespace
