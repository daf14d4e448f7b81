#pragma once
// Colour values as the program stores them: 32 bits with red in the lowest
// byte, then green, then blue; a value whose highest byte is 0x80 names a
// system colour by the index in its lowest byte (15 the face of a button, 5
// the background of a window ...), taken from the desktop's current palette.
#include <QRgb>

#include <cstdint>

// The system colour of the index (0 to 24), black for any other index.
QRgb SystemColor(int index);

// The colour a stored value stands for, system colours resolved.
QRgb ColorFromValue(uint32_t value);
