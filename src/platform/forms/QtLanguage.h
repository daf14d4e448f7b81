#pragma once
// Qt's own texts (the buttons of message and input boxes, the open, save and
// colour boxes) in the program's language, whatever the desktop's locale.

// Loads Qt's Chinese translation from Qt's translations folder and installs
// it in the application. False when it is not there (the boxes then keep
// Qt's English); installing it again does nothing more.
bool InstallQtChinese();
