#pragma once
// The editor's help page: the five steps of an edit, with the toolbar's Open
// and Save icons standing in the lines that name them, and its two close
// commands. SplitAtIcon is the rule that places an icon in its line.
#include <QString>

class ImageControl;
class QPushButton;
class QWidget;

// A help line cut where an icon stands between empty quotes: the text up to
// the opening quote, the icon, and the rest from the closing quote.
struct HelpLine {
    enum class Icon { None, Open, Save };
    QString before;
    Icon icon = Icon::None;
    QString after;
};
HelpLine SplitAtIcon(const QString& line);

class HelpPage {
public:
    // Builds the page, hidden, in the picture area.
    explicit HelpPage(QWidget* area);

    QWidget* panel;
    QPushButton* cmdCloseHelp;
    ImageControl* picCloseHelp;
};
