#pragma once
#include <QtGlobal>

namespace Soap { constexpr qsizetype kMaxDocumentBytes = 8 * 1024 * 1024; }
