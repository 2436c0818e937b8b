// Entry point of the program.
#include "platform/ui/QtPlatform.h"
#include "platform/Paths.h"

#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
    bool convert = argc > 1 && std::strcmp(argv[1], "-c") == 0;
    if (convert) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setApplicationName("Quorvanta");
    qv::Paths::SetExecutablePath(QCoreApplication::applicationFilePath().toStdString());
    qv::InstallQtPlatform(convert);
    if (convert) {
        std::fprintf(stderr, "Quorvanta: the conversion mode is not available in this build yet.\n");
        return 1;
    }
    QMainWindow w;
    w.setWindowTitle("Quorvanta");
    auto* label = new QLabel("Quorvanta is being built: the main window is not there yet.");
    label->setAlignment(Qt::AlignCenter);
    w.setCentralWidget(label);
    w.resize(800, 600);
    w.show();
    return app.exec();
}
