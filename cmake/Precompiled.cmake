# Precompiled headers: the Qt, standard and GoogleTest headers that nearly every
# file includes are parsed once per build instead of once per file. Two sets,
# each compiled by one target and reused by every other target of its kind
# (same compiler, flags and sanitizer options, so one .gch serves them all):
#   velmora_platform       the libraries, the executables and the benchmarks
#   velmora_testsupport    the test programs (adds GoogleTest and QtTest)
# A target's compile definitions must include the owner's (GCC refuses a
# precompiled header made with a macro the file lacks); -Winvalid-pch names the
# macro when that happens. The headers are included ahead of every file of
# those targets. A file that
# must not see them opts out with
#   set_source_files_properties(<file> PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
# and -DVELMORA_PCH=OFF turns them off altogether (for example to check that
# every file includes what it uses).
option(VELMORA_PCH "Precompile the headers that most files include" ON)

set(VELMORA_PCH_HEADERS
    <algorithm> <functional> <memory> <optional> <vector> <cstdint>
    <QString> <QStringList> <QByteArray> <QList> <QHash> <QMap> <QVariant> <QUrl>
    <QDir> <QFile> <QFileInfo> <QRegularExpression> <QTimer> <QPointer> <QDate>
    <QImage> <QPainter>
    <QApplication> <QWidget> <QDialog> <QLabel> <QPushButton> <QLineEdit>
    <QComboBox> <QCheckBox> <QRadioButton> <QFrame> <QPlainTextEdit>
    <QProgressBar> <QBoxLayout>)
set(VELMORA_PCH_TEST_HEADERS
    ${VELMORA_PCH_HEADERS}
    <gtest/gtest.h> <QTest> <QSignalSpy> <QTemporaryDir>)

# velmora_precompiled(<target> LIBRARY|TEST): gives <target> the shared
# precompiled headers of its kind; the first target of a kind compiles them.
function(velmora_precompiled target kind)
  if(NOT VELMORA_PCH)
    return()
  endif()
  if(kind STREQUAL "TEST")
    set(owner velmora_testsupport)
    set(headers ${VELMORA_PCH_TEST_HEADERS})
  else()
    set(owner velmora_platform)
    set(headers ${VELMORA_PCH_HEADERS})
  endif()
  # A target whose definitions differ from the owner's in a way the headers
  # see gets no use of them; say so instead of silently parsing everything.
  target_compile_options(${target} PRIVATE -Winvalid-pch)
  if(target STREQUAL owner)
    target_precompile_headers(${target} PRIVATE ${headers})
  else()
    target_precompile_headers(${target} REUSE_FROM ${owner})
  endif()
endfunction()
