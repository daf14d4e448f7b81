#pragma once
// A messenger button's code as the member pasted it from the messenger's site,
// made fit to publish inside a page of the member's website.
#include <QString>

// The code as a messenger button is made: links, pictures, image maps and text
// formatting (a, img, map, area, br, span, font, b, strong, i, em, u, s,
// strike, small, big, sub, sup, p, div, center), each with the attributes it
// needs; a link or picture address only when it is relative or names a scheme
// of the web, of mail or of a branch's messenger; a style attribute with only
// the declarations that change how text looks; every size within the branch
// panel's cell (fonts, line heights, spacing, shifts, pictures). Any other element loses
// its tags and keeps its text; script, style, frame, embedded and foreign
// content (script, iframe, object, svg, math, ...) goes with its content, and
// comments go. Every element the code opens is closed, so that the code can
// neither swallow nor break the page around it. Tags and attribute names come
// out in lower case, attribute values in double quotes, elements without
// content closed by " />".
QString FilterImCode(const QString& code);
