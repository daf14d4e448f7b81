/*
 * Computes from a template record where the edit buttons and item panels go, and writes the small
 * HTML pages those panels show. PlanEditButtons does the computing and touches neither files nor
 * the record. Its plan then feeds two separate steps: ApplyFieldDefaults puts list defaults into
 * the record, and WriteLayoutPages creates the pages below the member's folder. Numbers arrive as
 * text and are converted one by one, so a bad value costs only its own button or measure.
 */
#include "shopeditor/EditButtonLayout.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/core/Numbers.h"
#include "platform/system/Paths.h"
#include "platform/text/CodePage.h"
#include "shopeditor/PreviewFit.h"
#include "store/MemberContext.h"
#include "store/Pages.h"
#include "store/TextHelpers.h"

namespace {

// The head lines of a panel page end in this lone carriage return, without a line feed.
const QChar kCr(13);

// A panel size must be a usable width or height; a position may be negative.
std::optional<qint32> sizeTwips(const QString& text)
{
    const std::optional<qint32> t = PixelTextToTwips(text);
    // Zero passes as a size; only negative values are dropped here.
    if (t && *t < 0)
        return std::nullopt;
    return t;
}

// Reads four consecutive header items from `first`: width, height, left, top. Each is converted on
// its own, so a bad width still lets the other three take effect.
PanelGeometry panelGeometry(const QStringList& h, int first)
{
    PanelGeometry g;
    g.width = sizeTwips(ListItem(h, first));
    g.height = sizeTwips(ListItem(h, first + 1));
    g.left = PixelTextToTwips(ListItem(h, first + 2));
    g.top = PixelTextToTwips(ListItem(h, first + 3));
    return g;
}

// The instant-messenger and hot-picture buttons: only an exact "1" turns them on.
WidgetButton widgetButton(const QStringList& header, int xItem, int yItem)
{
    WidgetButton b;
    if (ListItem(header, 0) != QLatin1String("1"))
        return b;
    const auto x = PixelTextToTwips(ListItem(header, xItem));
    const auto y = PixelTextToTwips(ListItem(header, yItem));
    // Both coordinates are needed. With one missing, the button goes back hidden with its label
    // still "0", so it is never half placed.
    if (!x || !y)
        return b;
    b.shown = true;
    b.left = *x;
    b.top = *y;
    b.label = QStringLiteral("1");
    return b;
}

// A panel whose header is off keeps its defaults, and no page text is built for it. Its geometry
// begins at header item 1, unlike the item-picture panel, where it begins at 13.
TextPanel textPanel(const TemplateRecord& r, int headerField, int bodyField, PanelPage page)
{
    TextPanel p;
    if (!r.isOn(headerField))
        return p;
    p.shown = true;
    p.geometry = panelGeometry(r.values(headerField), 1);
    p.pageText = PanelPageText(page, r.field(bodyField));
    return p;
}

}  // namespace

QString ButtonArrayName(ButtonArray array)
{
    switch (array) {
    case ButtonArray::Picture: return QStringLiteral("cmdEditPic");
    case ButtonArray::PictureSmall: return QStringLiteral("cmdEditPicS");
    case ButtonArray::Text: return QStringLiteral("cmdEditTxt");
    case ButtonArray::TextSmall: return QStringLiteral("cmdEditTxtS");
    case ButtonArray::Marquee: return QStringLiteral("cmdEdit10SPic");
    case ButtonArray::Link: return QStringLiteral("cmdEditLink");
    case ButtonArray::LinkSmall: return QStringLiteral("cmdEditLinkS");
    }
    // Reached only by a value outside the enumerators. The switch has no default, so a compiler
    // can warn when a new array lacks a name.
    return QString();
}

std::optional<qint32> PixelTextToTwips(const QString& text)
{
    if (!Numbers::isNumeric(text))
        return std::nullopt;
    const double v = Numbers::val(text);
    if (!std::isfinite(v))
        return std::nullopt;
    const qint64 twips = RoundedWhole(v) * 15;
    // The range is tested on the 64-bit product, before narrowing. "100" gives 1500; "143165576"
    // gives 2147483640 and still fits, while "143165577" gives 2147483655 and yields nothing.
    if (twips < std::numeric_limits<qint32>::min() || twips > std::numeric_limits<qint32>::max())
        return std::nullopt;
    return static_cast<qint32>(twips);
}

qint64 PreviousElementCount(const QString& countLabel)
{
    if (!Numbers::isNumeric(countLabel))
        return 0;
    // The clamp turns a label such as "-3" into 0, so a caller counting up to the result has
    // nothing to remove.
    return qMax<qint64>(0, RoundedWhole(Numbers::val(countLabel)));
}

QString ItemPictureNote(const QString& maxWidth, const QString& maxHeight)
{
    // Only the height can read as unlimited: width "750" with height "0" shows 750 and 不限. The
    // width is put in as it came.
    const QString height =
        maxHeight.isEmpty() || maxHeight == QLatin1String("0") ? QStringLiteral("不限") : maxHeight;
    return QStringLiteral("图片大小(像素) 宽度：") + maxWidth + QStringLiteral(" 高度：") + height +
           QStringLiteral(" [图片大于此范围时将自动缩小或剪裁]");
}

PicturePreview FitPreview(const QString& url, const QString& width, const QString& height)
{
    PicturePreview p{url, width, height};
    // Repeats the last four characters, so "a.jpg" becomes "a.jpg.jpg". An empty address stays
    // empty and still marks a slot without a picture.
    if (!p.url.isEmpty())
        p.url += p.url.right(4);
    const FittedSize fitted = FitIntoBox(width, height, 100);
    p.width = fitted.width;
    p.height = fitted.height;
    return p;
}

QString PanelPageText(PanelPage page, const QString& body)
{
    const QString title = page == PanelPage::Description ? QStringLiteral("<title>宝贝描述</title>")
                                                         : QStringLiteral("<title>购买须知</title>");
    const QStringList head{QStringLiteral("<html>"),
                           QStringLiteral("<head>"),
                           title,
                           QStringLiteral("<style type=\"text/css\">"),
                           QStringLiteral("<!--"),
                           QStringLiteral("img{border:0px}"),
                           QStringLiteral("a:link{text-decoration: none}"),
                           QStringLiteral("a:hover{text-decoration: none}"),
                           QStringLiteral("-->"),
                           QStringLiteral("</style></head>"),
                           QStringLiteral("<body>")};
    QString text;
    for (const QString& line : head)
        text += line + kCr;
    // The body is inserted unchanged, so markup in it takes effect on the page. The closing tags
    // follow it directly, with no line end between.
    return text + body + QStringLiteral("</body></html>");
}

// Takes off 15 twips on each side, matching the default frameLeft and frameTop: a panel 1500 wide
// gets a frame of 1470. Panels smaller than 30 get 0 instead of a negative size.
PanelInnerGeometry PanelFrame(qint32 panelWidth, qint32 panelHeight)
{
    PanelInnerGeometry g;
    g.frameWidth = qMax(0, panelWidth - 30);
    g.frameHeight = qMax(0, panelHeight - 30);
    return g;
}

// Subtracting in 64 bits keeps far apart values from overflowing. Outer 1500 and inner 1000 give
// 250; a box larger than its surroundings gets a negative offset, as 1000 and 1500 give -250.
qint32 Centred(qint32 outer, qint32 inner) { return static_cast<qint32>((qint64(outer) - inner) / 2); }

EditButtonPlan PlanEditButtons(const QStringList& fields)
{
    const TemplateRecord r(fields);
    EditButtonPlan plan;

    plan.im = widgetButton(r.values(TemplateField::ImHeader), ImItem::ButtonX, ImItem::ButtonY);
    plan.hot = widgetButton(r.values(TemplateField::HotHeader), HotItem::ButtonX, HotItem::ButtonY);

    const QStringList counts = r.values(TemplateField::Counts);
    // A count missing from the field shows as "0". These labels keep the text of the record, while
    // the loops below run on the counts from r.counts().
    const auto label = [&](int i) { return i < counts.size() ? counts.at(i) : QStringLiteral("0"); };
    plan.picCount = label(0);
    plan.txtCount = label(1);
    plan.marqueeCount = label(2);
    plan.linkCount = label(3);

    const ElementCounts& c = r.counts();
    // Slots whose fields lie past the end of the row get no button, so the
    // loops stop there whatever the counts claim.
    const auto group = [&](qint64 count, auto fieldOf, const QString& separator, int choiceItem, int xItem,
                           ButtonArray normal, ButtonArray small) {
        for (qint64 s = 0; s < count; ++s) {
            const qint64 f = fieldOf(s);
            if (f >= r.fieldCount())
                break;
            const QStringList list = SplitText(r.field(f), separator);
            const auto x = PixelTextToTwips(ListItem(list, xItem));
            const auto y = PixelTextToTwips(ListItem(list, xItem + 1));
            // A slot without a usable position is skipped, but the later ones keep their own slot
            // number as index, so the indexes in plan.buttons may have gaps.
            if (!x || !y)
                continue;
            // Only an exact "0" picks the small button. A choiceItem of -1 means the group has no
            // such choice, and testing it first keeps -1 from being used as an item number.
            const bool isSmall = choiceItem >= 0 && ListItem(list, choiceItem) == QLatin1String("0");
            plan.buttons.append(SlotButton{isSmall ? small : normal, s, *x, *y});
        }
    };
    group(c.pictures, [&](qint64 s) { return r.pictureBlock(s) + PictureBlock::Geometry; }, ValueSeparator,
          GeometryItem::ButtonChoice, GeometryItem::ButtonX, ButtonArray::Picture, ButtonArray::PictureSmall);
    group(c.texts, [&](qint64 s) { return r.textBlock(s) + TextBlock::Geometry; }, ValueSeparator,
          GeometryItem::ButtonChoice, GeometryItem::ButtonX, ButtonArray::Text, ButtonArray::TextSmall);
    // Marquees have one kind of button, hence -1 for the choice and the same array passed twice.
    group(c.marquees, [&](qint64 s) { return r.marqueeBlock(s) + PictureBlock::Geometry; }, ValueSeparator, -1,
          GeometryItem::ButtonX, ButtonArray::Marquee, ButtonArray::Marquee);
    // A link keeps its position among the entries of its single field, so that field is split by
    // EntrySeparator, where the other groups split a geometry field by ValueSeparator.
    group(c.links, [&](qint64 s) { return r.linkField(s); }, EntrySeparator, LinkItem::ButtonChoice,
          LinkItem::ButtonX, ButtonArray::Link, ButtonArray::LinkSmall);

    if (r.isOn(TemplateField::ItemPicHeader)) {
        ItemPicturePanel& p = plan.itemPictures;
        const QStringList h = r.values(TemplateField::ItemPicHeader);
        p.shown = true;
        p.geometry = panelGeometry(h, 13);
        p.note = ItemPictureNote(ListItem(h, ItemPicItem::MaxWidth), ListItem(h, ItemPicItem::MaxHeight));
        QString pictures = r.field(TemplateField::ItemPictures);
        QString sizes = r.field(TemplateField::ItemPicSizes);
        // The double assignment records the default in the plan and also uses it for the previews
        // below. The record itself stays unchanged until ApplyFieldDefaults; a field that already
        // has text leaves the plan's optional unset.
        if (pictures.isEmpty())
            p.pictures = pictures = QStringLiteral("{,}{,}{,}{,}{,}{,}{,}{,}");
        if (sizes.isEmpty())
            p.sizes = sizes = QStringLiteral("500,500{,}").repeated(8);
        // The previews do not use the captions, so this default goes only into the plan.
        if (r.field(TemplateField::ItemPicCaptions).isEmpty())
            p.captions = QStringLiteral("{,}{,}{,}{,}{,}{,}{,}{,}");
        const QStringList urls = SplitText(pictures, EntrySeparator);
        const QStringList sizeList = SplitText(sizes, EntrySeparator);
        for (int n = 0; n < 8; ++n) {
            // Each size entry holds width and height as one text: "500,500" gives "500" for both,
            // which FitPreview then fits into its box.
            const QStringList wh = SplitText(ListItem(sizeList, n), ValueSeparator);
            p.previews[n] = FitPreview(ListItem(urls, n), ListItem(wh, 0), ListItem(wh, 1));
        }
    }

    plan.description = textPanel(r, TemplateField::DescriptionHeader, TemplateField::Description, PanelPage::Description);
    plan.notes = textPanel(r, TemplateField::NotesHeader, TemplateField::Notes, PanelPage::Notes);
    return plan;
}

void ApplyFieldDefaults(const EditButtonPlan& plan, QStringList& fields)
{
    // Emptiness is tested again here, so a field filled since the plan was made keeps its value.
    // Fields past the end of a short record are skipped, not added.
    const auto put = [&](int n, const std::optional<QString>& value) {
        if (value && n < fields.size() && fields.at(n).isEmpty())
            fields[n] = *value;
    };
    put(TemplateField::ItemPictures, plan.itemPictures.pictures);
    put(TemplateField::ItemPicSizes, plan.itemPictures.sizes);
    put(TemplateField::ItemPicCaptions, plan.itemPictures.captions);
}

QString MemberTempPath(const QString& name)
{
    if (UserDataPath.isEmpty())
        return QString();
    return Paths::resolve(UserDataPath, QStringLiteral("\\temp\\") + name);
}

bool WritePanelPage(const QString& path, const QString& pageText)
{
    if (path.isEmpty())
        return false;
    QFile::remove(path);
    // The folder has to exist before the open, which creates the file but not the directories
    // above it.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    const QByteArray bytes = CodePage::encode(pageText);
    // Compared in encoded bytes, not characters, as the two counts can differ; a partial write
    // counts as a failure.
    const bool written = f.write(bytes) == bytes.size();
    f.close();
    // The error is read after close because closing flushes the buffered bytes, and a failure may
    // show only then.
    return written && f.error() == QFileDevice::NoError;
}

WrittenPages WriteLayoutPages(const EditButtonPlan& plan)
{
    WrittenPages pages;
    // Without a member folder nothing is written and all the paths stay empty.
    if (UserDataPath.isEmpty())
        return pages;
    if (plan.itemPictures.shown) {
        for (int n = 0; n < 8; ++n) {
            const PicturePreview& p = plan.itemPictures.previews[n];
            // The path is kept whether or not the page can be written, so previews[n] always
            // belongs to slot n of a shown panel.
            pages.previews[n] = MemberTempPath(QStringLiteral("picview%1.html").arg(n));
            CreatePicViewHtml(p.url, QStringLiteral("100"), QStringLiteral("100"), p.width, p.height,
                              QStringLiteral("#EBE9EE"), pages.previews[n]);
        }
    }
    if (plan.description.shown) {
        pages.description = MemberTempPath(QStringLiteral("bbinfo.html"));
        WritePanelPage(pages.description, plan.description.pageText);
    }
    if (plan.notes.shown) {
        pages.notes = MemberTempPath(QStringLiteral("notes.html"));
        WritePanelPage(pages.notes, plan.notes.pageText);
    }
    return pages;
}
