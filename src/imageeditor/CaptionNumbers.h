#pragma once
// The caption box's size controls without any window: the width and height
// sliders in twips, the number boxes in whole millimetres of 56.7 twips, the
// caption line's size and place and the width of its entry box. The window
// hands in what the member does and shows the messages this model asks for;
// a number box's text set here runs its change handling just as a typed one.
#include <QString>

#include <functional>

class CaptionNumbers {
public:
    static constexpr int kSliderMax = 8996;
    static constexpr int kLargestMillimetres = 158;
    // A paste of many bad characters would otherwise give one message per character.
    static constexpr int kMaxBoxChars = 10;
    // Room for the entry box's scroll bar beside text that wraps as the line's does.
    static constexpr int kEntryScrollRoom = 255;
    static constexpr int kCornerInset = 30;

    enum class Box { Width, Height };
    struct Frame {
        double left = 0, top = 0, width = 0, height = 0;
    };

    // Millimetres shown for a slider value, and the slider value of a number.
    static int millimetresOf(int sliderValue);
    static int sliderOf(int millimetres);

    // The check of a number box's text: empty (nothing happens), not a number
    // (negative numbers included), larger than 158, or the slider value.
    enum class Verdict { Empty, NotNumber, TooLarge, Accepted };
    struct Check {
        Verdict verdict = Verdict::Empty;
        int sliderValue = 0;
    };
    static Check checkText(const QString& text);
    static QString messageFor(Box box, Verdict verdict);

    // Every message goes here before the box loses its last character.
    std::function<void(const QString& message)> onMessage;

    // The tool turned on over the crop frame: sized from the frame, placed 30
    // twips inside its lower right corner.
    void TurnOn(const Frame& frame);
    // The member moved a slider.
    void SliderScrolled(Box box, int value);
    // A number box's text became `text` (typed or set here); its change
    // handling runs only when the text differs.
    void SetText(Box box, const QString& text);

    QString text(Box box) const { return box == Box::Width ? m_widthText : m_heightText; }
    int slider(Box box) const { return box == Box::Width ? m_widthSlider : m_heightSlider; }
    int lineWidth() const { return m_lineWidth; }
    int lineHeight() const { return m_lineHeight; }
    double lineLeft() const { return m_lineLeft; }
    double lineTop() const { return m_lineTop; }
    int entryWidth() const { return m_entryWidth; }

    // The line's size before the tool is first turned on.
    void SetLineSize(int width, int height)
    {
        m_lineWidth = width;
        m_lineHeight = height;
    }

private:
    void changed(Box box);
    QString& textRef(Box box) { return box == Box::Width ? m_widthText : m_heightText; }
    int& sliderRef(Box box) { return box == Box::Width ? m_widthSlider : m_heightSlider; }
    int& lineRef(Box box) { return box == Box::Width ? m_lineWidth : m_lineHeight; }

    QString m_widthText = QStringLiteral("0");
    QString m_heightText = QStringLiteral("0");
    int m_widthSlider = 0;
    int m_heightSlider = 0;
    int m_lineWidth = 5265;
    int m_lineHeight = 1080;
    double m_lineLeft = 3000;
    double m_lineTop = 4620;
    int m_entryWidth = 9660;
};
