#pragma once
// The editor's three text lines on the canvas (two watermarks and the
// caption) and their option rows: the text, font, size, style, colours,
// background and borders each line takes from its row, the drag that moves a
// line, and where the watermarks start on the crop frame. Rows 0 and 1 live
// in the watermark panel, row 2 in the caption panel.
#include <QString>

#include <functional>
#include <memory>

#include "platform/forms/ControlArray.h"

class EditorGeometry;
class QCheckBox;
class QComboBox;
class QFont;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QWidget;
class WaterMarkLabel;

class WaterMarkLines {
public:
    struct Parts {
        ControlArray<WaterMarkLabel>* lines = nullptr;
        QWidget* waterMarkPanel = nullptr;
        QWidget* captionPanel = nullptr;
        QPlainTextEdit* captionEntry = nullptr;  // row 2's text
        // The watermark panel's flag: "1" while the member has it open.
        QLabel* panelFlag = nullptr;
    };
    // Builds the rows and the watermark panel's captions and note, and gives
    // the lines their starting looks (the caption line in `windowFont`).
    WaterMarkLines(const EditorGeometry& geo, Parts parts, const QFont& windowFont);
    ~WaterMarkLines();

    // The member's changes in row `index`.
    void entryChanged(int index);
    void fontChosen(int index, const QString& entry);
    void sizeChosen(int index, const QString& entry);
    void styleChosen(int index, const QString& entry);
    void chooseInk(int index);
    void choosePaper(int index);
    void backgroundChanged(int index);
    void borderChanged(int index);
    void border3DChanged(int index);
    void underlineChanged(int index);
    void strikeOutChanged(int index);
    // The row shows its line's looks again.
    void refreshRow(int index);
    // "清除": the line's text goes and the line back near the frame's corner.
    void clearLine(int index);

    // A press on a line starts its drag, a move carries it, a release ends it.
    void press(int index);
    void drag(int index, int x, int y);
    void release(int index);

    // "设置水印": the panel opens, with the empty watermarks placed on the
    // frame, or closes.
    void togglePanel();
    // Both watermarks at their places on the frame as it is.
    void placeLines();

    std::unique_ptr<ControlArray<QComboBox>> cobFont;
    std::unique_ptr<ControlArray<QLineEdit>> txtWaterMark;  // rows 0 and 1
    std::unique_ptr<ControlArray<QPushButton>> cmdClearText;
    std::unique_ptr<ControlArray<QComboBox>> cobFontSize;
    std::unique_ptr<ControlArray<QComboBox>> cobFontType;
    std::unique_ptr<ControlArray<QPushButton>> cmdSetFontColor;
    std::unique_ptr<ControlArray<QPushButton>> cmdSetBackColor;
    std::unique_ptr<ControlArray<QCheckBox>> cheBackStyle;
    std::unique_ptr<ControlArray<QCheckBox>> cheBorder;
    std::unique_ptr<ControlArray<QCheckBox>> che3DBorder;
    std::unique_ptr<ControlArray<QCheckBox>> cheUnderline;
    std::unique_ptr<ControlArray<QCheckBox>> cheStrikethru;

    static const QString kNote;
    // The top of the caption panel's font, size and style lists, in twips.
    static constexpr int kCaptionListTop = 1530;

private:
    void buildRow(int index, QWidget* parent);
    void buildPanel();
    void startingLooks(const QFont& windowFont);
    QString entryText(int index) const;
    // Row 2's own entry shows the caption line's type.
    void captionEntryFont(const std::function<void(QFont&)>& change);

    const EditorGeometry& m_geo;
    Parts m_parts;
    bool m_dragging[3] = {false, false, false};
};
