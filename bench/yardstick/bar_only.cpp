// The component's own share of the host's start-up: a Qt program that creates the bar in the
// base folder it is given (as the host does, without its window, voice or scanner) and says
// "<window> painted" on standard error, as the host does, then waits for the end of its input.

#include "first_paint.h"

#include <halvenrow/component.h>

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QSocketNotifier>
#include <QWidget>

#include <cstdio>
#include <unistd.h>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    if (argc < 2 || !QDir::setCurrent(QString::fromLocal8Bit(argv[1]))) {
        std::fprintf(stderr, "bar-only: give an existing base folder\n");
        return 1;
    }
    halvenrow::Module module;
    module.setHostProgramFolder(QCoreApplication::applicationDirPath());
    const QWidget noHostWindow;
    const halvenrow::host::FirstPaintWatch watch(noHostWindow);
    QObject::connect(&watch, &halvenrow::host::FirstPaintWatch::painted, &application,
                     [](const QString& window) {
                         std::fprintf(stderr, "bar-only: %s painted\n", qPrintable(window));
                         std::fflush(stderr);
                     });
    const std::unique_ptr<halvenrow::ComponentObject> activate =
        halvenrow::createObject(QStringLiteral("Halvenrow.Activate"));
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, &application, [] {
        char byte = 0;
        if (read(STDIN_FILENO, &byte, 1) <= 0) {
            QApplication::quit();
        }
    });
    return QApplication::exec();
}
