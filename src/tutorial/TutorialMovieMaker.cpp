/*
 * Turns a movie's table row and page texts into numbered PNG pictures and a frame table.
 * MakeTutorialMovies handles the folders and files; MakeTutorialMovie checks the texts, then works
 * out a Scene for each frame, a small key of what that frame shows. A Scene not met before is
 * drawn by Painter, packed by encode and stored; frames with an equal Scene reuse its picture
 * number. Painter settles its layout once per movie, so within a movie the Scene alone decides the
 * picture.
 */
#include "tutorial/TutorialMovieMaker.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QFontMetrics>
#include <QHash>
#include <QImageWriter>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <tuple>

#include "platform/system/Fonts.h"

using namespace TutorialMovieMaker;

namespace {

// Returns false so that a bool function can leave with it directly; MakeTutorialMovie, which
// returns an optional, calls it for the message alone.
bool failWith(QString* error, const QString& why)
{
    if (error)
        *error = why;
    return false;
}

// The few flat colours the pictures are drawn with. Every picture is reduced
// to these and to the blends between them that anti-aliased edges produce.
const QColor kPaper(255, 255, 255);
const QColor kInk(0x33, 0x33, 0x33);
const QColor kHeading(0x1f, 0x4e, 0x96);
const QColor kAccent(0xf0, 0x8c, 0x00);
const QColor kFace(0xee, 0xf2, 0xf7);
const QColor kBorder(0x9a, 0xa8, 0xba);
const QColor kTitleBar(0x4a, 0x6f, 0xa5);
const QColor kLit(0xff, 0xe2, 0xb8);
const QColor kBlack(0, 0, 0);
const QColor kMuted(0x88, 0x88, 0x88);

// The ten base colours come first, then three blends for each of their 45 pairs: 10 + 45 * 3 = 145
// entries. The total must stay within 256, because encode keeps a colour index in one byte: 13
// bases would give 247, 14 would give 287.
QList<QRgb> palette()
{
    const QColor bases[] = {kPaper, kInk, kHeading, kAccent, kFace, kBorder, kTitleBar, kLit, kBlack, kMuted};
    QList<QRgb> table;
    for (const QColor& c : bases)
        table << c.rgb();
    const int n = int(std::size(bases));
    for (int a = 0; a < n; ++a) {
        for (int b = a + 1; b < n; ++b) {
            for (int quarter = 1; quarter <= 3; ++quarter) {
                // The + 2 rounds to the nearest value. Green 51 of kInk and 78 of kHeading at
                // quarter 3 give (153 + 78 + 2) / 4 = 58, where plain division would give 57.
                const auto mix = [&](int x, int y) { return (x * quarter + y * (4 - quarter) + 2) / 4; };
                table << qRgb(mix(bases[a].red(), bases[b].red()), mix(bases[a].green(), bases[b].green()),
                              mix(bases[a].blue(), bases[b].blue()));
            }
        }
    }
    return table;
}

QFont font(double pixels, bool bold = false)
{
    // The alias name resolves through the program's font alias file, so the
    // movies are drawn with the fonts installed with the program. Text is
    // drawn hinted and without anti-aliasing: crisp at these sizes, and flat
    // enough to keep the pictures small. Below 12 pixels Chinese characters
    // stop being legible that way.
    QFont f(QStringLiteral("黑体"));
    // In a movie 147 pixels high the scale is about 0.77: step text of 15 units comes to 11.5 and
    // rounds to 12, while labels of 12 units come to 9.2 and are lifted to 12.
    f.setPixelSize(std::max(12, int(std::lround(pixels))));
    f.setBold(bold);
    f.setHintingPreference(QFont::PreferFullHinting);
    f.setStyleStrategy(QFont::NoAntialias);
    return f;
}

// What one picture shows; frames with equal scenes share a picture.
struct Scene {
    int page = 0;      // from 1; 0 is the end card
    int revealed = 0;  // steps shown
    int move = 0;      // pointer position on its way to the last step's tool
    int moves = 0;     // positions of that way; move == moves: arrived
    // Compares every field, since this order is the key of the picture map. A new field that
    // changes the drawing must be added here, or frames that differ would share one picture.
    bool operator<(const Scene& o) const
    {
        return std::tie(page, revealed, move, moves) < std::tie(o.page, o.revealed, o.move, o.moves);
    }
};

class Painter {
public:
    // Lengths are written for a movie 191 pixels high and multiplied by m_s, so that height gives
    // a scale of 1. The tool panel takes 36% of the width and the page text gets the rest.
    Painter(const MovieFile& movie, const TutorialPages& pages)
        : m_movie(movie), m_pages(pages), m_s(movie.height / 191.0), m_palette(palette())
    {
        m_tools = QRectF(10 * m_s, 10 * m_s, movie.width * 0.36, movie.height - 20 * m_s);
        const int cols = 3;
        // Rounds up to whole rows: 7 tools give (7 + 2) / 3 = 3.
        const int rows = int((pages.tools.size() + cols - 1) / cols);
        const double title = 22 * m_s;
        const double pad = 8 * m_s;
        const QRectF grid = m_tools.adjusted(pad, title + pad, -pad, -pad);
        const double bw = (grid.width() - (cols - 1) * pad) / cols;
        // At scale 1 the grid is 133 high. Three rows could be 39 each and are held at 28; four
        // rows shrink to (133 - 24) / 4 = 27.25, so the full 12 tools still fit the panel.
        const double bh = std::min(28 * m_s, (grid.height() - (rows - 1) * pad) / std::max(rows, 1));
        for (int i = 0; i < pages.tools.size(); ++i)
            m_buttons << QRectF(grid.left() + (i % cols) * (bw + pad), grid.top() + (i / cols) * (bh + pad), bw, bh);
        m_rest = QPointF(m_tools.right() - 24 * m_s, m_tools.bottom() - 14 * m_s);
    }

    QImage draw(const Scene& scene) const
    {
        QImage image(m_movie.width, m_movie.height, QImage::Format_RGB32);
        image.fill(kPaper);
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::TextAntialiasing);
        if (scene.page == 0)
            drawEndCard(p);
        else
            drawPage(p, scene);
        // Painting has to end before the image is handed to the caller.
        p.end();
        return image;
    }

private:
    // Where the pointer stands once the first `steps` steps are shown.
    QPointF pointerAfter(const TutorialPage& page, int steps) const
    {
        // Goes back to the latest step that names a tool, so a step without one leaves the pointer
        // where it was. With 0 steps, or none that names a tool, it stays at the resting place.
        for (int i = steps - 1; i >= 0; --i) {
            const int tool = page.steps[size_t(i)].tool;
            if (tool >= 0)
                return m_buttons[tool].center() + QPointF(4 * m_s, 2 * m_s);
        }
        return m_rest;
    }

    void drawPage(QPainter& p, const Scene& scene) const
    {
        const TutorialPage& page = m_pages.pages[size_t(scene.page - 1)];
        const bool arrived = scene.move >= scene.moves;
        // The button lights up only once the pointer has arrived. With moves == 0 that is at once,
        // and a step without a tool gives -1, which matches no button.
        const int litTool = scene.revealed > 0 && arrived ? page.steps[size_t(scene.revealed - 1)].tool : -1;
        drawTools(p, litTool);

        const double x = m_tools.right() + 24 * m_s;
        const double right = m_movie.width - 12 * m_s;
        p.setPen(kHeading);
        p.setFont(font(19 * m_s, true));
        p.drawText(QRectF(x, 8 * m_s, right - x, 30 * m_s), Qt::AlignLeft | Qt::AlignVCenter, page.heading);
        p.setPen(QPen(kBorder, std::max(1.0, m_s)));
        p.drawLine(QPointF(x, 40 * m_s), QPointF(right, 40 * m_s));

        const double line = 28 * m_s;
        // Rows are 28 units apart from 46 down, so a fifth step ends at 46 + 5 * 28 = 186 of 191
        // units. Raising kMaxSteps would push rows off the picture.
        for (int i = 0; i < scene.revealed; ++i) {
            const double top = 46 * m_s + i * line;
            const double d = 19 * m_s;
            const QRectF bubble(x, top + (line - d) / 2 - 2 * m_s, d, d);
            // Only the newest step gets the accent colour and bold text; earlier ones fade to the
            // border colour.
            const bool current = i == scene.revealed - 1;
            p.setPen(Qt::NoPen);
            p.setBrush(current ? kAccent : kBorder);
            p.drawEllipse(bubble);
            p.setPen(kPaper);
            p.setFont(font(12 * m_s, true));
            p.drawText(bubble, Qt::AlignCenter, QString::number(i + 1));
            p.setPen(kInk);
            p.setFont(font(15 * m_s, current));
            p.drawText(QRectF(bubble.right() + 8 * m_s, top - 2 * m_s, right - bubble.right() - 8 * m_s, line),
                       Qt::AlignLeft | Qt::AlignVCenter, page.steps[size_t(i)].text);
        }

        p.setPen(kMuted);
        p.setFont(font(11 * m_s));
        p.drawText(QRectF(x, m_movie.height - 18 * m_s, right - x, 16 * m_s), Qt::AlignRight | Qt::AlignVCenter,
                   QStringLiteral("%1 / %2").arg(scene.page).arg(m_pages.pages.size()));

        QPointF at = m_rest;
        if (scene.revealed > 0) {
            // The way starts where the previous step left the pointer. For a page's first step
            // that is the resting place, so each page starts afresh.
            const QPointF from = pointerAfter(page, scene.revealed - 1);
            const QPointF to = pointerAfter(page, scene.revealed);
            const double t = scene.moves > 0 ? double(std::min(scene.move, scene.moves)) / scene.moves : 1.0;
            // Slow at both ends and quick in the middle: with 4 moves the pointer covers 0, 0.16,
            // 0.5, 0.84 and 1 of the way.
            const double eased = t * t * (3 - 2 * t);
            at = from + (to - from) * eased;
        }
        drawPointer(p, at);
    }

    void drawTools(QPainter& p, int litTool) const
    {
        p.setPen(QPen(kBorder, std::max(1.0, m_s)));
        p.setBrush(kPaper);
        p.drawRect(m_tools);
        const QRectF bar(m_tools.left(), m_tools.top(), m_tools.width(), 22 * m_s);
        p.setPen(Qt::NoPen);
        p.setBrush(kTitleBar);
        p.drawRect(bar);
        p.setPen(kPaper);
        p.setFont(font(12 * m_s, true));
        p.drawText(bar.adjusted(8 * m_s, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, m_pages.window);
        p.setFont(font(12 * m_s));
        for (int i = 0; i < m_buttons.size(); ++i) {
            const bool lit = i == litTool;
            p.setPen(QPen(lit ? kAccent : kBorder, lit ? 2 * m_s : std::max(1.0, m_s)));
            p.setBrush(lit ? kLit : kFace);
            p.drawRoundedRect(m_buttons[i], 3 * m_s, 3 * m_s);
            p.setPen(kInk);
            p.drawText(m_buttons[i], Qt::AlignCenter, m_pages.tools[i]);
        }
    }

    void drawPointer(QPainter& p, const QPointF& at) const
    {
        // The tip is the first point, (0, 0), so the arrow points exactly at the position passed
        // in.
        static const QPointF shape[] = {{0, 0}, {0, 17}, {4.5, 13}, {7.5, 20}, {10.5, 18.8}, {7.5, 12}, {12.5, 12}};
        QPolygonF arrow;
        for (const QPointF& pt : shape)
            arrow << at + pt * m_s;
        p.setPen(QPen(kBlack, std::max(1.0, m_s)));
        p.setBrush(kPaper);
        p.drawPolygon(arrow);
    }

    void drawEndCard(QPainter& p) const
    {
        const QRectF all(0, 0, m_movie.width, m_movie.height);
        p.setPen(kHeading);
        p.setFont(font(24 * m_s, true));
        // The title's box ends at 70% of the height and the line below starts at 75%, which keeps
        // them apart at any movie size.
        p.drawText(all.adjusted(0, 0, 0, -all.height() * 0.3), Qt::AlignHCenter | Qt::AlignBottom,
                   QStringLiteral("本教程到此结束"));
        p.setPen(kInk);
        p.setFont(font(15 * m_s));
        p.drawText(all.adjusted(0, all.height() * 0.75, 0, 0), Qt::AlignHCenter | Qt::AlignTop, m_pages.endLine);
    }

    // Held by reference: the movie row and the page texts must outlive the Painter.
    const MovieFile& m_movie;
    const TutorialPages& m_pages;
    double m_s;
    QList<QRgb> m_palette;
    QRectF m_tools;
    QList<QRectF> m_buttons;
    QPointF m_rest;

public:
    const QList<QRgb>& colours() const { return m_palette; }
};

// An 8-bit PNG with only the colours it uses, its page number as text and
// nothing that changes from one run to the next.
QByteArray encode(const QImage& drawn, const QList<QRgb>& colours, int page)
{
    // Each pixel goes to a near palette entry without dithering, which would speckle the flat
    // areas and make the file larger.
    QImage indexed = drawn.convertToFormat(QImage::Format_Indexed8, colours, Qt::ThresholdDither | Qt::AvoidDither);
    // Maps a palette index to its place in the picture's own smaller table, -1 while unused.
    // Places are given in scan order, so equal pixels always yield the same table.
    std::vector<int> remap(size_t(colours.size()), -1);
    QList<QRgb> used;
    for (int y = 0; y < indexed.height(); ++y) {
        uchar* line = indexed.scanLine(y);
        for (int x = 0; x < indexed.width(); ++x) {
            int& to = remap[line[x]];
            if (to < 0) {
                to = int(used.size());
                // Must come before the pixel is overwritten below, as line[x] still holds the old
                // index here.
                used << colours[line[x]];
            }
            line[x] = uchar(to);
        }
    }
    // Set only after all pixels are renumbered, since the new indices have meaning in this table
    // alone.
    indexed.setColorTable(used);
    indexed.setText(QString::fromLatin1(kPageKey), QString::number(page));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    writer.setQuality(0);  // the strongest compression
    // An empty array tells MakeTutorialMovie that the picture failed.
    if (!writer.write(indexed))
        return {};
    return bytes;
}

}  // namespace

// A mark belongs to the page it ends. With marks 225, 330 and so on to 1090, frame 225 is on page
// 1, frame 226 on page 2 and frame 1091 on the end card.
int TutorialPageOfFrame(const MovieFile& movie, int frame)
{
    for (size_t k = 0; k < movie.pageMarks.size(); ++k) {
        if (frame <= movie.pageMarks[k])
            return int(k + 1);
    }
    return 0;
}

std::optional<MovieContent> MakeTutorialMovie(const MovieFile& movie, const TutorialPages& pages, QString* error)
{
    // Page numbers are derived from the marks and then index the texts, so the two counts must
    // agree.
    if (pages.pages.size() != movie.pageMarks.size()) {
        failWith(error, QStringLiteral("%1 has %2 page marks, but its text has %3 pages.")
                        .arg(QString::fromLatin1(movie.name))
                        .arg(movie.pageMarks.size())
                        .arg(pages.pages.size()));
        return std::nullopt;
    }
    if (pages.tools.isEmpty() || pages.tools.size() > TutorialPageRules::kMaxTools) {
        failWith(error, QStringLiteral("%1 needs 1 to %2 tools.").arg(QString::fromLatin1(movie.name)).arg(TutorialPageRules::kMaxTools));
        return std::nullopt;
    }
    // The drawing code indexes steps and buttons without checks of its own, so texts that did not
    // come through the parser are held to the limits here as well.
    for (size_t k = 0; k < pages.pages.size(); ++k) {
        const auto& steps = pages.pages[k].steps;
        const bool toolsKnown = std::all_of(steps.begin(), steps.end(), [&](const TutorialStep& step) {
            return step.tool >= -1 && step.tool < pages.tools.size();
        });
        if (steps.size() < size_t(TutorialPageRules::kMinSteps) || steps.size() > size_t(TutorialPageRules::kMaxSteps) ||
            !toolsKnown) {
            failWith(error, QStringLiteral("Page %1 of %2 needs %3 to %4 steps that point at its tools.")
                            .arg(k + 1)
                            .arg(QString::fromLatin1(movie.name))
                            .arg(TutorialPageRules::kMinSteps)
                            .arg(TutorialPageRules::kMaxSteps));
            return std::nullopt;
        }
    }
    InstallFontSubstitutions();
    const Painter painter(movie, pages);

    MovieContent content;
    content.width = quint16(movie.width);
    content.height = quint16(movie.height);
    std::map<Scene, quint16> pictureOf;
    for (int frame = 0; frame < movie.totalFrames; ++frame) {
        Scene scene;
        scene.page = TutorialPageOfFrame(movie, frame);
        if (scene.page > 0) {
            // A page starts one frame after the previous mark. With marks 225 and 330, page 2
            // starts at 226 and is 330 - 226 + 1 = 105 frames long.
            const int first = scene.page == 1 ? 0 : movie.pageMarks[size_t(scene.page - 2)] + 1;
            const int length = movie.pageMarks[size_t(scene.page - 1)] - first + 1;
            const auto& steps = pages.pages[size_t(scene.page - 1)].steps;
            const int count = int(steps.size());
            // A short look at the heading alone, then the steps at even intervals.
            const auto revealAt = [&](int i) { return int(std::floor(length * (0.08 + 0.92 * i / count))); };
            const int local = frame - first;
            // For a page of 226 frames with 4 steps, the steps appear at local frames 18, 70, 122
            // and 174; at local frame 100 two are shown.
            while (scene.revealed < count && revealAt(scene.revealed) <= local)
                ++scene.revealed;
            if (scene.revealed > 0) {
                const int since = revealAt(scene.revealed - 1);
                const int until = scene.revealed < count ? revealAt(scene.revealed) : length;
                // The travel takes at most half of the step's time. A step of 52 frames gets all 4
                // moves, one of 10 frames gets 2, and one under 4 frames gets none, so the pointer
                // is there at once.
                scene.moves = std::min(kPointerMoves, (until - since) / (2 * kFramesPerMove));
                // Counts up every second frame and then stays at moves, so the rest of the step
                // shares the picture of the arrived pointer.
                scene.move = std::min(scene.moves, (local - since) / kFramesPerMove);
            }
        }
        auto found = pictureOf.find(scene);
        if (found == pictureOf.end()) {
            // Tested before adding: the next index is the current size, which may be at most 65535
            // to fit the frame table's 16 bits.
            if (content.pictures.size() > std::numeric_limits<quint16>::max()) {
                failWith(error, QStringLiteral("%1 would need too many pictures.").arg(QString::fromLatin1(movie.name)));
                return std::nullopt;
            }
            QByteArray png = encode(painter.draw(scene), painter.colours(), scene.page);
            if (png.isEmpty()) {
                failWith(error, QStringLiteral("A picture of %1 could not be written as PNG.").arg(QString::fromLatin1(movie.name)));
                return std::nullopt;
            }
            // The number is taken before the picture is appended, so it is that picture's index.
            found = pictureOf.emplace(scene, quint16(content.pictures.size())).first;
            content.pictures.push_back(std::move(png));
        }
        content.frames.push_back(found->second);
    }
    return content;
}

// Cuts at the first dot: "divi.dll" becomes "divi.txt".
QString TutorialPagesFileName(const MovieFile& movie)
{
    const QString name = QString::fromLatin1(movie.name);
    return name.left(name.indexOf(QLatin1Char('.'))) + QStringLiteral(".txt");
}

// Reading, drawing and writing each put their own reason in *error. Movies finished before a
// failure stay in the output folder.
bool MakeTutorialMovies(const QString& pagesFolder, const QString& outFolder, QStringList* report, QString* error)
{
    if (!QDir().mkpath(outFolder))
        return failWith(error, QStringLiteral("Cannot make the folder %1.").arg(outFolder));
    for (const MovieFile& movie : kMovieFiles) {
        const auto pages = ReadTutorialPages(QDir(pagesFolder).filePath(TutorialPagesFileName(movie)), error);
        if (!pages)
            return false;
        const auto content = MakeTutorialMovie(movie, *pages, error);
        if (!content)
            return false;
        const QString path = QDir(outFolder).filePath(QString::fromLatin1(movie.name));
        if (!WriteMovieFile(path, *content, error))
            return false;
        if (report)
            *report << QStringLiteral("%1 %2").arg(QString::fromLatin1(movie.name)).arg(QFileInfo(path).size());
    }
    return true;
}
