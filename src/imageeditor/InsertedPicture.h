#pragma once
// The small picture the member inserts over the editor's picture: chosen from
// a file and put in the middle of the crop frame, dragged anywhere, framed by
// a line on request, and taken away again by the same button.
#include <QString>

#include <functional>

#include "platform/forms/ControlArray.h"

class EditorGeometry;
class ImageControl;
class QCheckBox;
class QLabel;
class WaterMarkLabel;

class InsertedPicture {
public:
    static inline const QString kFilter = QStringLiteral(
        "图像文件(*.gif;*.jpg;)|*.gif;*.jpg|其他图像文件(*.bmp;*.png;*.ico)|*.bmp;*.png;*.ico");

    struct Parts {
        ImageControl* picture = nullptr;
        QCheckBox* border = nullptr;
        // "1" while no picture is inserted.
        QLabel* flag = nullptr;
        // The lines that stay above the picture.
        ControlArray<WaterMarkLabel>* lines = nullptr;
        // Shows the insert button's face by its key.
        std::function<void(const QString& key)> face;
    };
    // `fileName` is the name the open dialog keeps between uses.
    InsertedPicture(const EditorGeometry& geo, Parts parts, QString& fileName);

    // "插入图片" asks for a picture and inserts it; "取消图片" takes it away.
    void toggle();
    void remove();
    void borderChanged();
    void press() { m_dragging = true; }
    void drag(int x, int y);
    void release() { m_dragging = false; }

private:
    const EditorGeometry& m_geo;
    Parts m_parts;
    QString& m_fileName;
    bool m_dragging = false;
};
