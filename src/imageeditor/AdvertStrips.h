#pragma once
// The image editor's two advert strips without any window: each shows one of
// ten tiles of its page by moving the page inside a clipping panel, turned on
// by a timer and paged by two arrows.
#include <QDate>
#include <QString>

class AdvertStrip {
public:
    // The rest position (tile 1) and the last tile.
    static constexpr double kRest = -30;
    static constexpr int kTiles = 10;

    explicit AdvertStrip(double step) : m_step(step) {}

    double step() const { return m_step; }
    // The page's offset along the strip, in twips (-30 on tile 1).
    double position() const { return m_position; }
    // The tile in view: Int(|position| / step) + 1, as the number label shows it.
    int page() const { return m_page; }
    QString pageText() const { return QString::number(m_page); }
    bool previousVisible() const { return m_page != 1; }
    bool nextVisible() const { return m_page != kTiles; }

    // One timer tick: on by one tile, back to tile 1 after the tenth.
    void Tick();
    // The previous (false) or next (true) arrow; never beyond tiles 1 to 10.
    void Click(bool next);

private:
    void recount();

    double m_step;
    double m_position = kRest;
    int m_page = 1;
};

namespace AdvertPages {
// The strips' pages: "picedit1.html" for the left column, "picedit2.html"
// for the top strip, under the week's folder of the pages host, with the
// member key, host prefix and version unescaped as the other windows send them.
QString Address(const QString& page, const QDate& today);
// The same under another folder ("/shop2/" for the write-text tool's band).
QString Address(const QString& folder, const QString& page, const QDate& today);
}  // namespace AdvertPages
