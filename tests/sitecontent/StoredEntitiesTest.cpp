// Stored values that hold entities, read by a conforming HTML parser as a
// visitor's browser reads the published page: a font, an alt text and an
// address come back as they were stored, not as the entities they spell.
#include <gtest/gtest.h>

#include "ParsedPages.h"
#include "sitecontent/BranchPanel.h"
#include "store/TextLayer.h"

namespace {

TEST(StoredEntities, AFontAnAltTextAndAnAddressReadBackAsStored)
{
    const QString stored = QStringLiteral("a&amp;b&lt;i&gt;&quot;c\"#d");
    QList<BranchTexts> branches(4);
    branches[0].name = stored;
    branches[0].banner = QStringLiteral("http://img.example.test/") + stored;
    branches[0].link = QStringLiteral("http://shop.example.test/?q=") + stored;
    const QString page = QStringLiteral("<html><body>") + BranchPanelHtml(branches)
                         + LetteringHtml(0, stored, QStringLiteral("12"), QStringLiteral("#FF0000"), QString(),
                                         QStringLiteral("字"))
                         + QStringLiteral("</body></html>");
    const ParsedPage read = ParsedPageOf(page);

    QStringList alts, sources, links, styles;
    for (const ParsedElement& e : read.elements) {
        if (e.tag == QLatin1String("img")) {
            alts << e.attributes.value(QStringLiteral("alt"));
            sources << e.attributes.value(QStringLiteral("src"));
        } else if (e.tag == QLatin1String("a")) {
            links << e.attributes.value(QStringLiteral("href"));
        } else if (e.tag == QLatin1String("font")) {
            styles << e.attributes.value(QStringLiteral("style"));
        }
        EXPECT_NE(e.tag, QLatin1String("i")) << "a stored entity became a tag";
    }
    EXPECT_EQ(alts, QStringList{QStringLiteral("点击进入：") + stored});
    EXPECT_EQ(sources, QStringList{QStringLiteral("http://img.example.test/") + stored});
    EXPECT_EQ(links, QStringList{QStringLiteral("http://shop.example.test/?q=") + stored});
    EXPECT_EQ(styles, QStringList{QStringLiteral("FONT-FAMILY: ") + stored + QStringLiteral("; COLOR: #FF0000; FONT-SIZE: 12px")});
}

}  // namespace
