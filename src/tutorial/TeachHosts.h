#pragma once
// The windows that carry the tutorial panel, and per window: the movie it
// plays (with its page marks, from TutorialMovies.h), its auto-show counter,
// where the panel sits and at which size, how the panel's labels behave, and
// where the host's tool bar and page frame sit with the panel open and closed.
#include <QRect>
#include <QString>

#include "tutorial/TutorialMovies.h"

// Place and size (twips) of each panel control; the movie area and the bar
// inside the panel, the slider frame, buttons and labels inside the bar, the
// slider's pieces and the page labels inside the slider frame.
struct TeachGeometry {
    int panelWidth, panelHeight;
    QRect teachSF1, teachPicture3, teachfSlider, teachimgP1, teachimgP0, imgP2, teachlabPofPS, teachlabPe,
        teachcmdBack, teachlabU, teachcmdPause, teachlabP, teachcmdNext, teachlabN;
};

inline constexpr TeachGeometry kTeachGeometryFull{
    15390, 3200,
    {0, 0, 15390, 2865}, {-15, 2865, 15390, 315}, {-15, 0, 11835, 360}, {15, 45, 10710, 195},
    {90, 15, 225, 240}, {10815, 45, 975, 195}, {10830, 60, 915, 180}, {11040, 60, 435, 180},
    {12210, -45, 315, 360}, {12510, 60, 540, 180}, {13230, -45, 315, 360}, {13545, 45, 450, 180},
    {14175, -45, 330, 375}, {14490, 45, 540, 180}};

inline constexpr TeachGeometry kTeachGeometrySmall{
    12780, 2505,
    {0, 0, 12780, 2205}, {1950, 2190, 10830, 315}, {-15, 0, 7680, 360}, {15, 45, 6600, 195},
    {90, 15, 225, 240}, {6675, 45, 975, 195}, {6690, 60, 915, 180}, {6900, 60, 435, 180},
    {7770, -45, 315, 360}, {8070, 60, 540, 180}, {8790, -45, 315, 360}, {9105, 45, 450, 180},
    {9735, -45, 330, 375}, {10050, 45, 630, 180}};

// How the labels beside the buttons behave: A in the editor and the builder,
// B in the area designer, C in the write-text tool.
enum class TeachVariant { A, B, C };

struct TeachHost {
    const char* form;  // UTF-8
    // The auto-show counter's setting number; 0 in the editor, which counts
    // under the template kind it was opened with.
    int counter;
    const TeachGeometry* geometry;
    int panelLeft, panelTop;
    TeachVariant variant;
    // Tops of the host's picTools and picFrame with the panel open and closed;
    // 0 for a host that moves nothing.
    int toolsOpenTop, frameOpenTop, toolsClosedTop, frameClosedTop;
};

inline constexpr TeachHost kTeachHosts[] = {
    {"frm网店网页装修", 0, &kTeachGeometryFull, -15, -15, TeachVariant::A, 3180, 4115, 1035, 1970},
    {"frm网店官网", 31, &kTeachGeometryFull, -15, -15, TeachVariant::A, 3180, 4440, 1035, 2295},
    {"frm图片设置", 32, &kTeachGeometrySmall, 0, 0, TeachVariant::B, 0, 0, 0, 0},
    {"frm在图片上写字", 34, &kTeachGeometryFull, -15, -15, TeachVariant::C, 0, 0, 0, 0},
};

// The row of a host window, or nullptr.
inline const TeachHost* TeachHostForForm(const QString& formName)
{
    for (const TeachHost& h : kTeachHosts) {
        if (formName == QString::fromUtf8(h.form))
            return &h;
    }
    return nullptr;
}
