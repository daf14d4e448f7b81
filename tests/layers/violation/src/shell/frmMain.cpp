#include "shell/frmMain.h"
#include "tutorial/Movie.h"
#include "gtest/gtest.h"
