/*
 * Turns a command name and value into an EditCommand: the name decides the kind, and a numeric
 * colour is rewritten as text. Names that match no special kind stay Document.
 */
#include "platform/web/EditCommand.h"

namespace EditColour {

// Red sits in the low byte, so 255 gives "#FF0000" and 0xFF0000 gives "#0000FF"; each part is
// padded to two digits.
QString fromColourNumber(qint64 bgr)
{
    const quint32 v = static_cast<quint32>(bgr) & 0xFFFFFFu;
    const quint32 r = v & 0xFF, g = (v >> 8) & 0xFF, b = (v >> 16) & 0xFF;
    return QStringLiteral("#%1%2%3")
        .arg(r, 2, 16, QLatin1Char('0'))
        .arg(g, 2, 16, QLatin1Char('0'))
        .arg(b, 2, 16, QLatin1Char('0'))
        .toUpper();
}

}  // namespace EditColour

namespace {

bool isNumber(const QVariant& v)
{
    // The stored type decides, not whether the value could convert: a string such as "255" is no
    // number here and stays as given.
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Double:
    case QMetaType::Float:
        return true;
    default:
        return false;
    }
}

bool isColourCommand(const QString& name)
{
    return name.compare(QLatin1String("ForeColor"), Qt::CaseInsensitive) == 0 ||
           name.compare(QLatin1String("BackColor"), Qt::CaseInsensitive) == 0 ||
           name.compare(QLatin1String("HiliteColor"), Qt::CaseInsensitive) == 0;
}

}  // namespace

EditCommand EditCommand::make(const QString& name, bool showUI, const QVariant& value)
{
    EditCommand c;
    c.name = name.trimmed();
    c.showUI = showUI;
    c.value = value;
    if (c.name.compare(QLatin1String("Refresh"), Qt::CaseInsensitive) == 0)
        c.kind = Kind::Refresh;
    else if (c.name.compare(QLatin1String("EditMode"), Qt::CaseInsensitive) == 0)
        c.kind = Kind::DesignOn;
    else if (c.name.compare(QLatin1String("BrowseMode"), Qt::CaseInsensitive) == 0)
        c.kind = Kind::DesignOff;
    // Tested on the trimmed name, so blanks around "ForeColor" do not keep its number from being
    // converted.
    if (isColourCommand(c.name) && isNumber(value))
        c.value = EditColour::fromColourNumber(value.toLongLong());
    return c;
}
