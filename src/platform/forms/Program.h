#pragma once
// Ending the program from anywhere ("End"). Outside tests every form is
// asked (Form_QueryUnload with AppWindows, which cannot stop the ending) and
// unloaded, and every event loop of the application is left; the caller
// returns right after. In test mode (MsgBox::testMode()) nothing is closed:
// the request is only recorded, so a test can see that the program would end.
#include <functional>

namespace Program {

void end(int exitCode = 0);
bool endRequested();
int exitCode();

// Work to do before the process ends (run once, in order of registration).
void atEnd(std::function<void()> fn);

// Tests: forget an earlier end request.
void resetForTests();

}  // namespace Program
