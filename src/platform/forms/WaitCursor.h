#pragma once
// The wait cursor over every window of the program for as long as an object of
// this class lives: for a command that holds the window while it works (a
// large picture loading). The cursor changes at once, without the event loop,
// and comes back however the command ends; a message box shown afterwards
// gets the ordinary cursor.
#include <QApplication>

class WaitCursor {
public:
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};
