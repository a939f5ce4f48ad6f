// The reference host: it plays the host's part for the component, so the bar can be used and
// tried without the real host application.

#include "console_sentence.h"
#include "sample_base.h"

#include <halvenrow/component.h>

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QPainter>
#include <QScreen>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <vector>

namespace {

bool hasDisplay()
{
    return !qEnvironmentVariableIsEmpty("DISPLAY") ||
           !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

// Every visible top-level window of the session, drawn where it stands on the screen.
bool saveScreenshot(const QString& path)
{
    QScreen* screen = QGuiApplication::primaryScreen();
    QImage image(screen->size(), QImage::Format_RGB32);
    image.fill(QColor(0x40, 0x4a, 0x56));
    QPainter painter(&image);
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->isVisible()) {
            painter.drawPixmap(window->frameGeometry().topLeft(), window->grab());
        }
    }
    painter.end();
    return image.save(path);
}

} // namespace

int main(int argc, char** argv)
{
    const bool display = hasDisplay();
    if (!display && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        // Qt's default platform aborts without a display.
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("halvenrow"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Reference host of the Halvenrow bar."));
    parser.addHelpOption();
    const QCommandLineOption baseOption(QStringLiteral("base"),
                                        QStringLiteral("Base directory (default: a per-user copy "
                                                       "of the sample)."),
                                        QStringLiteral("DIR"));
    const QCommandLineOption screenshotOption(
        QStringLiteral("screenshot"), QStringLiteral("Write a screenshot to FILE and quit."),
        QStringLiteral("FILE"));
    const QCommandLineOption modeOption(
        QStringLiteral("mode"), QStringLiteral("direct, scan-hor, scan-ver or scan-both."),
        QStringLiteral("MODE"), QStringLiteral("direct"));
    parser.addOption(modeOption);
    parser.addOption(baseOption);
    parser.addOption(screenshotOption);
    parser.process(application);

    QString base = parser.value(baseOption);
    if (base.isEmpty()) {
        QString error;
        base = halvenrow::host::userSampleBase(&error);
        if (base.isEmpty()) {
            std::fprintf(stderr, "halvenrow-host: %s\n", qPrintable(error));
            return 1;
        }
    }
    if (!QDir::setCurrent(base)) {
        std::fprintf(stderr, "halvenrow-host: cannot use the base directory %s\n",
                     qPrintable(base));
        return 1;
    }
    std::printf("halvenrow-host: base directory %s\n", qPrintable(QDir::currentPath()));

    QString screenshot = parser.value(screenshotOption);
    if (screenshot.isEmpty() && !display) {
        screenshot = QDir(QString::fromLocal8Bit(qgetenv("PWD"))).filePath(
            QStringLiteral("halvenrow-screenshot.png"));
        std::printf("halvenrow-host: there is no display; a screenshot of the bar goes to %s\n",
                    qPrintable(screenshot));
    }

    int status = 0;
    {
        halvenrow::Module module;
        module.setHostProgramFolder(QCoreApplication::applicationDirPath());
        halvenrow::host::registerConsoleSentence(module.hostComponents());
        halvenrow::host::registerConsoleScanning(module.hostComponents());
        const QString mode = parser.value(modeOption);
        QStringList classes{QStringLiteral("Halvenrow.Activate")};
        if (mode == QLatin1String("scan-hor")) {
            classes = {QStringLiteral("Halvenrow.ScannableHor")};
        } else if (mode == QLatin1String("scan-ver")) {
            classes = {QStringLiteral("Halvenrow.ScannableVer")};
        } else if (mode == QLatin1String("scan-both")) {
            classes = {QStringLiteral("Halvenrow.ScannableHor"),
                       QStringLiteral("Halvenrow.ScannableVer")};
        }
        std::vector<std::unique_ptr<halvenrow::ComponentObject>> objects;
        try {
            for (const QString& name : classes) {
                objects.push_back(halvenrow::createObject(name));
            }
        } catch (const std::exception& error) {
            std::fprintf(stderr, "halvenrow-host: the bar could not start: %s\n", error.what());
            return 1;
        }
        if (!screenshot.isEmpty()) {
            QTimer::singleShot(500, &application, [&] {
                if (saveScreenshot(screenshot)) {
                    std::printf("halvenrow-host: screenshot written to %s\n",
                                qPrintable(screenshot));
                } else {
                    std::fprintf(stderr, "halvenrow-host: cannot write %s\n",
                                 qPrintable(screenshot));
                    status = 1;
                }
                QApplication::quit();
            });
        }
        const int loopStatus = QApplication::exec();
        if (status == 0) {
            status = loopStatus;
        }
    }
    return status;
}
