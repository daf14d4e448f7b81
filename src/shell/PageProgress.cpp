/*
 * Turns a progress pair into bar value and texts; zero, negative or finished progress gives an
 * empty bar and doneText.
 */
#include "shell/PageProgress.h"

#include "platform/core/Numbers.h"

PageProgressDisplay PageProgressFor(int progress, int progressMax, int barMax, const QString& doneText)
{
    PageProgressDisplay d;
    if (progress > 0 && progress < progressMax) {
        // The product is taken in 64 bits to avoid overflow. The bar truncates while the text
        // rounds: 3 of 8 with barMax 100 gives 37 and "38%".
        d.barValue = static_cast<int>(qint64(barMax) * progress / progressMax);
        d.panel1 = QStringLiteral("已完成：") + QString::number(Numbers::roundHalfEven(100.0 * progress / progressMax)) +
                   QStringLiteral("%");
        d.panel2 = QStringLiteral("正在读取网络页面，请您稍候...");
    } else {
        d.panel1 = doneText;
    }
    return d;
}
