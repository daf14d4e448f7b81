#pragma once
// The code of each generated region of a template page, built from the
// template's fields. No value means the region keeps the template's own
// content (widget off, nothing to show, or its fields missing).
#include <QString>

#include <optional>

#include "shopeditor/TemplateRecord.h"

// The most cells a grid builds beyond the entries its lists hold, and the most
// rows or columns on either side (the template's numbers are 16-bit).
inline constexpr qint64 GridCellLimit = 10000;
inline constexpr qint64 GridSideLimit = 32767;

// "IM_Code": the instant-messenger buttons, rows x columns cells.
// "Hot_Code": the grid of hot pictures.
// A template that asks for more rows or columns than a grid can hold is
// damaged: no code, and `damage` (when given) says why; it stays untouched
// otherwise.
std::optional<QString> ImCode(const TemplateRecord& r, QString* damage = nullptr);
std::optional<QString> HotCode(const TemplateRecord& r, QString* damage = nullptr);
// "Pic_Code" + i: one picture, or a scrolling table of two or more.
std::optional<QString> PictureSlotCode(const TemplateRecord& r, qint64 i);
// "Txt_Code" + j: the styled (and perhaps scrolling) text.
std::optional<QString> TextSlotCode(const TemplateRecord& r, qint64 j);
// "10SPic_Code" + k: a marquee of pictures.
std::optional<QString> MarqueeCode(const TemplateRecord& r, qint64 k);
// "Link_Code" + l: a picture, linked when the link has an address.
std::optional<QString> LinkCode(const TemplateRecord& r, qint64 l);
// The background-music tag; none when the music is off or has no address.
std::optional<QString> MusicTag(const TemplateRecord& r);
