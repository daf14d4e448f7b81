#include "shopeditor/PageGenerator.h"

#include <QDir>
#include <QFileInfo>
#include <QFile>

#include <algorithm>
#include <iterator>
#include <vector>

#include "platform/system/Paths.h"
#include "platform/text/CodePage.h"
#include "shopeditor/ItemRegions.h"
#include "shopeditor/MarkedPage.h"
#include "shopeditor/RegionCode.h"
#include "store/MemberContext.h"
#include "store/Pages.h"

namespace {

// As QString::number for a count, without a text of its own.
void appendNumber(QString& out, qint64 n)
{
    char16_t digits[20];
    qsizetype at = std::size(digits);
    quint64 v = quint64(n);
    do {
        digits[--at] = char16_t(u'0' + v % 10);
        v /= 10;
    } while (v != 0);
    out.append(reinterpret_cast<const QChar*>(digits + at), std::size(digits) - at);
}

// One step of its own: it may take in code that an earlier step put inside it.
void replaceRegion(MarkedPage& page, const QString& name, const std::optional<QString>& code)
{
    page.beginStep();
    if (code)
        page.replace(page.region(name), *code);
}

// One kind of numbered region, in one step: every slot's region is found
// against the page as the step finds it, and only then are they replaced, in
// slot order. The names are the prefix and the slot number.
template <typename FirstField, typename Code>
void replaceSlots(MarkedPage& page, const TemplateRecord& r, qint64 slots, const FirstField& firstField,
                  QStringView prefix, const Code& code)
{
    struct Pending {
        MarkedPage::Span span;
        QString code;
    };
    page.beginStep();
    std::vector<Pending> pending;
    pending.reserve(size_t(std::clamp<qint64>(slots, 0, 4096)));
    QString name = prefix.toString();
    // A slot whose fields lie beyond the record has nothing to show.
    for (qint64 i = 0; i < slots && firstField(i) < r.fieldCount(); ++i) {
        name.truncate(prefix.size());
        appendNumber(name, i);
        const MarkedPage::Span span = page.region(name);
        if (!span.isValid())
            continue;
        if (std::optional<QString> c = code(r, i))
            pending.push_back(Pending{span, std::move(*c)});
    }
    for (const Pending& p : pending)
        page.replace(p.span, p.code);
}

}  // namespace

GeneratedPage GeneratePage(const TemplateRecord& r)
{
    GeneratedPage out;
    MarkedPage page(r.pageText());
    QString damage;
    replaceRegion(page, Region::Im, ImCode(r, &damage));
    if (!damage.isEmpty())
        out.damage << damage;
    damage.clear();
    replaceRegion(page, Region::Hot, HotCode(r, &damage));
    if (!damage.isEmpty())
        out.damage << damage;

    const ElementCounts c = r.counts();
    replaceSlots(page, r, c.pictures, [&](qint64 i) { return r.pictureBlock(i); }, Region::PicturePrefix, PictureSlotCode);
    replaceSlots(page, r, c.texts, [&](qint64 j) { return r.textBlock(j); }, Region::TextPrefix, TextSlotCode);
    replaceSlots(page, r, c.marquees, [&](qint64 k) { return r.marqueeBlock(k); }, Region::MarqueePrefix, MarqueeCode);
    replaceSlots(page, r, c.links, [&](qint64 l) { return r.linkField(l); }, Region::LinkPrefix, LinkCode);

    page.beginStep();
    if (const std::optional<QString> tag = MusicTag(r)) {
        out.musicOn = true;
        const MarkedPage::Span music = page.region(Region::Music);
        if (music.isValid())
            page.replace(music, *tag);
        else
            page.insertBeforeEnd(Region::Body, *tag);  // so that it lands in the copied code
    }

    const QString counts = r.field(TemplateField::Counts);
    out.workingPage = RemoveCodeMarks(page.text(), counts);

    // The item regions reach the copied code only; the editor shows them in panels.
    replaceRegion(page, Region::ItemPictures, ItemPictureCode(r));
    replaceRegion(page, Region::ItemText, ItemDescriptionCode(r));
    replaceRegion(page, Region::Notes, NotesCode(r));

    out.code = RemoveCodeMarks(page.text(page.region(Region::Body)), counts);
    return out;
}

QString WorkingPagePath()
{
    if (UserDataPath.isEmpty())
        return QString();
    return Paths::resolve(UserDataPath, QStringLiteral("\\temp\\mbview.html"));
}

bool WriteWorkingPage(const QString& pageText)
{
    const QString path = WorkingPagePath();
    if (path.isEmpty())
        return false;
    // A scratch page that the view reloads after the build: written in place.
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        if (!QDir().mkpath(QFileInfo(path).absolutePath()) || !file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return false;
    }
    // Encoded slice by slice, so that a long page is not held a second time in
    // full; one converter serves every slice and holds a surrogate pair cut
    // at a slice's end until the next.
    constexpr qsizetype kSlice = 65536;
    CodePage::Encoder encoder;
    const QStringView text(pageText);
    auto put = [&](QByteArrayView bytes) { return file.write(bytes.data(), bytes.size()) == bytes.size(); };
    bool written = true;
    for (qsizetype from = 0; written && from < text.size(); from += kSlice)
        written = put(encoder.encode(text.sliced(from, qMin(kSlice, text.size() - from))));
    written = written && put(encoder.finish());
    file.close();
    return written && file.error() == QFileDevice::NoError;
}

PageBuildResult BuildPageHtml(qsizetype row)
{
    const GeneratedPage page = GeneratePage(EditTemplate(row));
    PageBuildResult result;
    result.pageWritten = WriteWorkingPage(page.workingPage);
    result.code = page.code;
    result.muteVisible = page.musicOn;
    result.damage = page.damage;
    return result;
}
