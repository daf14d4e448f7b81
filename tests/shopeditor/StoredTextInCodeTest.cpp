// Whatever a template's fields hold, the code the member pastes into a shop
// page gives it back to the browser as it was stored: each field of each demo
// template in turn gets a value with references, quotes and a tag appended to
// every item, and every attribute and every text of the generated code that
// holds the value holds it whole, with no element or attribute of its own, as
// a conforming HTML parser reads the code.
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

// What a member types beside a messenger button or into a text slot: an
// entity that must stay text, a tag with a handler, and quotes.
const QString kTyped = QStringLiteral("Tom&amp;Jerry <img src=x onerror=alert(1)> \"x\"");

// The fields that hold code by design, written into the page as they stand:
// the page, which is the template itself, and the messenger buttons, the
// description and the notes, which the member pastes or writes as HTML.
std::set<qsizetype> htmlFields()
{
    return {TemplateField::Page, TemplateField::ImCodes, TemplateField::Description, TemplateField::Notes};
}

// The field with the value appended to each of its items, of either list.
QString withValueInEachItem(const QString& field, const QString& value)
{
    static const QRegularExpression separator(QStringLiteral("\\{,\\}|,"));
    QString out;
    qsizetype from = 0;
    for (const QRegularExpressionMatch& m : separator.globalMatch(field)) {
        out += field.mid(from, m.capturedStart() - from) + value + m.captured();
        from = m.capturedEnd();
    }
    return out + field.mid(from) + value;
}

// The code and the working page of every demo template with `value` in each
// field in turn that reaches them, and which field it was.
struct SweptPages {
    QStringList pages;
    QStringList where;
};

SweptPages pagesWithValueInEachField(const QString& value)
{
    SweptPages out;
    for (const QString& name : DemoTemplateNames()) {
        const QStringList record = LoadDemoTemplate(name);
        EXPECT_GT(record.size(), 30) << name.toStdString();
        if (record.size() <= 30)
            continue;
        const GeneratedPage plain = GeneratePage(TemplateRecord(record));
        const std::set<qsizetype> skipped = htmlFields();
        for (qsizetype f = 0; f < record.size(); ++f) {
            if (skipped.count(f))
                continue;
            QStringList changed = record;
            changed[f] = withValueInEachItem(record.at(f), value);
            const GeneratedPage page = GeneratePage(TemplateRecord(changed));
            // Only the fields that reach the code are read.
            if (page.code == plain.code && page.workingPage == plain.workingPage)
                continue;
            for (const QString& text : {page.code, page.workingPage}) {
                out.pages << text;
                out.where << QFileInfo(name).completeBaseName() + QStringLiteral(" field %1").arg(f);
            }
        }
    }
    return out;
}

TEST(StoredTextInCode, EveryAttributeGivesTheStoredValueBackWhole)
{
    const SweptPages swept = pagesWithValueInEachField(kStored);
    const QStringList& pages = swept.pages;
    const QStringList& where = swept.where;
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

TEST(StoredTextInCode, EveryTextShowsTheStoredValueAsText)
{
    const SweptPages swept = pagesWithValueInEachField(kTyped);
    ASSERT_FALSE(swept.pages.isEmpty());
    const QList<ParsedPage> read = ParsedPages(swept.pages);
    ASSERT_EQ(read.size(), swept.pages.size());
    std::set<QString> shown;
    for (qsizetype i = 0; i < read.size(); ++i) {
        const std::string where = swept.where[i].toStdString();
        for (const ParsedElement& e : read[i].elements) {
            // Neither the tag nor its handler reached the page as code.
            EXPECT_FALSE(e.attributes.contains(QStringLiteral("onerror"))) << where << ": " << e.tag.toStdString();
            EXPECT_FALSE(e.tag == QLatin1String("img") && e.attributes.value(QStringLiteral("src")) == u'x') << where;
            for (const QString& value : e.attributes)
                if (value.contains(QLatin1String("Tom")))
                    EXPECT_TRUE(value.contains(kTyped)) << where << ": " << value.toStdString();
            if (!e.text.contains(QLatin1String("Tom")))
                continue;
            EXPECT_TRUE(e.text.contains(kTyped)) << where << ": <" << e.tag.toStdString() << "> "
                                                  << e.text.toStdString();
            shown.insert(swept.where[i]);
        }
    }
    // The messenger names, the texts of the text slots and the item
    // pictures' captions are shown as text.
    EXPECT_GE(shown.size(), 4u);
}

}  // namespace
