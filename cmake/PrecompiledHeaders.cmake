# Precompiled headers for the targets with many sources that all read the
# same Qt and test-framework headers. Parsing those once per target instead of
# once per file is a good part of what a build from scratch costs on a small
# machine; VEXO_PCH=OFF builds without them, which is also how to find a
# source that leans on a header it does not include itself.
option(VEXO_PCH "Precompile the common Qt and test headers of the big targets" ON)

# What every logic source may see: Qt Core and the standard library. Never a
# widget header here: the logic layer must not even see one by accident.
set(VEXO_PCH_CORE
    <QByteArray> <QDateTime> <QDir> <QFile> <QFileInfo> <QHash> <QList> <QMap> <QObject>
    <QRegularExpression> <QString> <QStringList> <QTimer> <QUrl> <QVariant>
    <algorithm> <functional> <memory> <vector>)
# The window side: the widgets and web views most of its files use.
set(VEXO_PCH_WINDOWS
    <QAction> <QApplication> <QCheckBox> <QComboBox> <QEvent> <QFrame> <QKeyEvent> <QLabel>
    <QListWidget> <QMenu> <QMouseEvent> <QPainter> <QPushButton> <QTabWidget> <QWebEnginePage>
    <QWebEngineView> <QWidget>)
set(VEXO_PCH_TESTS <gtest/gtest.h> <gmock/gmock.h> <QTemporaryDir>)

# vexo_precompile(target CORE|WINDOWS [TESTS]): the logic set, or the logic and
# window sets, with the test framework's headers for a test binary.
function(vexo_precompile target)
    if(NOT VEXO_PCH)
        return()
    endif()
    set(headers ${VEXO_PCH_CORE})
    if("WINDOWS" IN_LIST ARGN)
        list(APPEND headers ${VEXO_PCH_WINDOWS})
    endif()
    if("TESTS" IN_LIST ARGN)
        list(APPEND headers ${VEXO_PCH_TESTS})
    endif()
    target_precompile_headers(${target} PRIVATE ${headers})
endfunction()
