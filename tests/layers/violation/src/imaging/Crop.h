#pragma once
#include <QImage>
#include "imaging/Picture.h"
#include "store/Table.h"
#include "shell/frmMain.h"
