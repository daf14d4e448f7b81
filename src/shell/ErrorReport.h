#pragma once
// How the shell's windows report a failure of one statement: a message box
// with the error's description, two line breaks and the error number
// (information icon, empty title), after which the next statement runs.
#include <QString>

#include <exception>
#include <functional>

// The number shown for a failure: 75 for a file-system failure, 5 otherwise.
int ErrorNumber(const std::exception& e);
QString ErrorDescription(const std::exception& e);

// Runs one statement; a failure is reported as above and swallowed.
void Guarded(const std::function<void()>& statement);
// Runs one statement and swallows any failure without a word.
void Quietly(const std::function<void()>& statement);
