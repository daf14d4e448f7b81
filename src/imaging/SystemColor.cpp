#include "imaging/SystemColor.h"

#include <QGuiApplication>
#include <QPalette>

QRgb SystemColor(int index)
{
    struct Role {
        QPalette::ColorGroup group;
        QPalette::ColorRole role;
    };
    constexpr QPalette::ColorGroup A = QPalette::Active;
    static const Role roles[] = {
        {A, QPalette::Button},                            // 0 scroll bars
        {A, QPalette::Dark},                              // 1 desktop
        {A, QPalette::Highlight},                         // 2 active title bar
        {QPalette::Inactive, QPalette::Highlight},        // 3 inactive title bar
        {A, QPalette::Window},                            // 4 menu bar
        {A, QPalette::Base},                              // 5 window background
        {A, QPalette::Shadow},                            // 6 window frame
        {A, QPalette::WindowText},                        // 7 menu text
        {A, QPalette::Text},                              // 8 window text
        {A, QPalette::HighlightedText},                   // 9 title bar text
        {A, QPalette::Button},                            // 10 active border
        {A, QPalette::Button},                            // 11 inactive border
        {A, QPalette::Dark},                              // 12 application workspace
        {A, QPalette::Highlight},                         // 13 highlight
        {A, QPalette::HighlightedText},                   // 14 highlighted text
        {A, QPalette::Button},                            // 15 button face
        {A, QPalette::Dark},                              // 16 button shadow
        {QPalette::Disabled, QPalette::Text},             // 17 grey text
        {A, QPalette::ButtonText},                        // 18 button text
        {QPalette::Inactive, QPalette::HighlightedText},  // 19 inactive title bar text
        {A, QPalette::Light},                             // 20 button highlight
        {A, QPalette::Shadow},                            // 21 3D dark shadow
        {A, QPalette::Midlight},                          // 22 3D light
        {A, QPalette::ToolTipText},                       // 23 tool tip text
        {A, QPalette::ToolTipBase},                       // 24 tool tip background
    };
    if (index < 0 || index >= int(std::size(roles)))
        return qRgb(0, 0, 0);
    const QPalette palette = QGuiApplication::palette();
    return palette.color(roles[index].group, roles[index].role).rgb();
}

QRgb ColorFromValue(uint32_t value)
{
    if ((value >> 24) == 0x80)
        return SystemColor(int(value & 0xFF));
    return qRgb(int(value & 0xFF), int((value >> 8) & 0xFF), int((value >> 16) & 0xFF));
}
