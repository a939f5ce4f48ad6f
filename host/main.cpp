// The reference host: it plays the host's part for the component, so the bar can be used and
// tried without the real host application.

#include "automation.h"
#include "first_paint.h"
#include "font_warm_up.h"
#include "host_language.h"
#include "host_session.h"
#include "sample_base.h"
#include "scanner.h"

#include <halvenrow/fonts.h>

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QScreen>
#include <QTimer>
#include <QTranslator>
#include <QWidget>

#include <cstdio>
#include <memory>

namespace {

// Without a chosen delay: the bar is shown at once in direct use; a scanning bar is caught a
// moment after the scanner has first lit it, unless it never does.
constexpr int kDirectScreenshotMs = 500;
constexpr int kAfterFirstStepMs = 300;
constexpr int kLongestScanningWaitMs = 6000;

// An empty variable counts the same as an unset one. Only the variables are read, no connection is
// tried, and main calls this before the application object exists.
bool hasDisplay()
{
    return !qEnvironmentVariableIsEmpty("DISPLAY") ||
           !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

// Every visible top-level window of the session, drawn where it stands on the screen.
bool saveScreenshot(const QString& path)
{
    // The offscreen platform supplies a screen as well, so this also works on a machine without a
    // display.
    QScreen* screen = QGuiApplication::primaryScreen();
    QImage image(screen->size(), QImage::Format_RGB32);
    // A new QImage holds uninitialised pixels, so whatever no window covers needs a colour of its
    // own.
    image.fill(QColor(0x40, 0x4a, 0x56));
    QPainter painter(&image);
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->isVisible()) {
            // geometry() leaves out the window frame, and so does grab(), so position and picture
            // fit together. Where windows overlap, the later one in the list is painted on top,
            // whatever their stacking order on the screen.
            painter.drawPixmap(window->geometry().topLeft(), window->grab()); // inside the frame
        }
    }
    // The painter lets go of the image before it is saved.
    painter.end();
    return image.save(path);
}

// Under a script the automation channel owns standard output; the host's own words go aside.
FILE* g_info = stdout;

// The stream is looked up at each call, so main has to choose it before the first message.
void info(const QString& text)
{
    std::fprintf(g_info, "halvenrow-host: %s\n", qPrintable(text));
    // Output to a pipe or a file is buffered in blocks; flushing makes each line readable at once.
    std::fflush(g_info);
}

// The compact form puts the whole object on one line, so a reader can take one event per line.
// Main connects this only when there is no script.
void printEvent(const QJsonObject& event)
{
    std::printf("%s\n", QJsonDocument(event).toJson(QJsonDocument::Compact).constData());
    std::fflush(stdout);
}

// The public classes each mode creates; empty for an unknown mode.
QStringList classesOf(const QString& mode)
{
    if (mode == QLatin1String("direct")) {
        return {QStringLiteral("Halvenrow.Activate")};
    }
    if (mode == QLatin1String("scan-hor")) {
        return {QStringLiteral("Halvenrow.ScannableHor")};
    }
    if (mode == QLatin1String("scan-ver")) {
        return {QStringLiteral("Halvenrow.ScannableVer")};
    }
    if (mode == QLatin1String("scan-both")) {
        // Main looks only at the first name to tell scanning from direct use, which works because
        // no mode mixes the two kinds.
        return {QStringLiteral("Halvenrow.ScannableHor"), QStringLiteral("Halvenrow.ScannableVer")};
    }
    // Main takes the empty list as the sign to print the known modes and end with status 1.
    return {};
}

} // namespace

int main(int argc, char** argv)
{
    const bool display = hasDisplay();
    if (!display && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        // Qt's default platform aborts without a display.
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    halvenrow::host::FontLoading fonts;
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("halvenrow"));
    // The host's windows speak the carer's language, Greek where none is set; its command line and
    // its messages on the terminal stay English.
    QTranslator hostTexts;
    halvenrow::host::installHostTexts(hostTexts, halvenrow::host::hostLocale());

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Reference host of the Halvenrow bar."));
    parser.addHelpOption();
    const QCommandLineOption baseOption(QStringLiteral("base"),
                                        QStringLiteral("Base directory (default: a per-user copy "
                                                       "of the sample)."),
                                        QStringLiteral("DIR"));
    const QCommandLineOption modeOption(QStringLiteral("mode"),
                                        QStringLiteral("direct, scan-hor, scan-ver or scan-both."),
                                        QStringLiteral("MODE"), QStringLiteral("direct"));
    const QCommandLineOption screenshotOption(
        QStringLiteral("screenshot"), QStringLiteral("Write a screenshot to FILE and quit."),
        QStringLiteral("FILE"));
    const QCommandLineOption delayOption(
        QStringLiteral("screenshot-delay"),
        QStringLiteral("Take the screenshot MS milliseconds after the start (default: at once in "
                       "direct use, just after the scanner's first step when scanning)."),
        QStringLiteral("MS"));
    const QCommandLineOption scriptOption(
        QStringLiteral("script"),
        QStringLiteral("Run the automation commands of FILE, or of standard input for -; the "
                       "built-in scanner is off until the script turns it on."),
        QStringLiteral("FILE"));
    const QCommandLineOption noSpeechOption(QStringLiteral("no-speech"),
                                            QStringLiteral("Show sentences without speaking."));
    const QCommandLineOption wavOption(
        QStringLiteral("wav"), QStringLiteral("Speak into the WAV file FILE, not the speakers."),
        QStringLiteral("FILE"));
    parser.addOptions({baseOption, modeOption, screenshotOption, delayOption, scriptOption,
                       noSpeechOption, wavOption});
    parser.process(application);
    // After the command line, whose errors and help end the program at once.
    const halvenrow::host::FontDatabaseFilling fontDatabase(fonts);
    // Asked for fonts before fontconfig's configuration is loaded, Qt would load it a second time
    // on this thread: the bar waits for the fonts just before its first label, and is built
    // meanwhile; the host's window before it shows. The loading outlives the session.
    const auto waitForFonts = [&fonts] { fonts.wait(); };
    halvenrow::setFontWait(waitForFonts);

    // Made absolute now, like every file named on the command line: the host runs in the base
    // directory. "-" is standard input.
    QString script = parser.value(scriptOption);
    if (!script.isEmpty() && script != QLatin1String("-")) {
        script = QDir::current().absoluteFilePath(script);
    }
    if (!script.isEmpty()) {
        g_info = stderr;
    }
    const QStringList classes = classesOf(parser.value(modeOption));
    if (classes.isEmpty()) {
        std::fprintf(stderr,
                     "halvenrow-host: unknown mode %s (direct, scan-hor, scan-ver or "
                     "scan-both)\n",
                     qPrintable(parser.value(modeOption)));
        return 1;
    }
    bool delayGiven = false;
    const int delay = parser.value(delayOption).toInt(&delayGiven);
    if (parser.isSet(delayOption) && (!delayGiven || delay < 0)) {
        std::fprintf(stderr, "halvenrow-host: --screenshot-delay takes milliseconds\n");
        return 1;
    }
    const QString wavFile = parser.isSet(wavOption)
                                ? QDir::current().absoluteFilePath(parser.value(wavOption))
                                : QString();
    QString screenshot = parser.isSet(screenshotOption)
                             ? QDir::current().absoluteFilePath(parser.value(screenshotOption))
                             : QString();

    QString base = parser.value(baseOption);
    if (base.isEmpty()) {
        QString error;
        base = halvenrow::host::userSampleBase(&error);
        if (base.isEmpty()) {
            std::fprintf(stderr, "halvenrow-host: %s\n", qPrintable(error));
            return 1;
        }
    }
    const QString startFolder = QDir::currentPath();
    if (!QDir::setCurrent(base)) {
        std::fprintf(stderr, "halvenrow-host: cannot use the base directory %s\n",
                     qPrintable(base));
        return 1;
    }
    info(QStringLiteral("base directory %1").arg(QDir::currentPath()));

    if (screenshot.isEmpty() && script.isEmpty() && !display) {
        screenshot = QDir(startFolder).filePath(QStringLiteral("halvenrow-screenshot.png"));
        info(QStringLiteral("there is no display; a screenshot of the bar goes to %1")
                 .arg(screenshot));
    }

    int status = 0;
    {
        halvenrow::host::SessionOptions options;
        options.classes = classes;
        options.speech = !parser.isSet(noSpeechOption);
        options.wavFile = wavFile;
        options.scripted = !script.isEmpty();
        options.waitForFonts = waitForFonts;
        if (!options.speech && !wavFile.isEmpty()) {
            info(QStringLiteral("--wav has no effect with --no-speech"));
        }
        std::unique_ptr<halvenrow::host::HostSession> session;
        try {
            session = std::make_unique<halvenrow::host::HostSession>(options);
        } catch (const std::exception& error) {
            std::fprintf(stderr, "halvenrow-host: the bar could not start: %s\n", error.what());
            return 1;
        }
        QObject::connect(
            &session->firstPaint(), &halvenrow::host::FirstPaintWatch::painted, &application,
            [](const QString& window) { info(QStringLiteral("%1 painted").arg(window)); });
        if (script.isEmpty()) {
            QObject::connect(&session->events(), &halvenrow::host::HostEvents::occurred,
                             &application, &printEvent);
        }

        if (!screenshot.isEmpty()) {
            // Taken once, whichever of two waits ends first.
            const auto take = [&, taken = std::make_shared<bool>(false)] {
                if (*taken) {
                    return;
                }
                *taken = true;
                if (saveScreenshot(screenshot)) {
                    info(QStringLiteral("screenshot written to %1").arg(screenshot));
                } else {
                    std::fprintf(stderr, "halvenrow-host: cannot write %s\n",
                                 qPrintable(screenshot));
                    status = 1;
                }
                QApplication::quit();
            };
            const bool scanning = classes.first() != QLatin1String("Halvenrow.Activate");
            if (delayGiven) {
                QTimer::singleShot(delay, &application, take);
            } else if (!scanning) {
                QTimer::singleShot(kDirectScreenshotMs, &application, take);
            } else {
                QObject::connect(
                    &session->scanner(), &halvenrow::host::Scanner::stepped, &application,
                    [&] { QTimer::singleShot(kAfterFirstStepMs, &application, take); },
                    Qt::SingleShotConnection);
                QTimer::singleShot(kLongestScanningWaitMs, &application, take);
            }
        }
        if (!script.isEmpty()) {
            QTimer::singleShot(0, &application, [&] {
                QApplication::exit(halvenrow::host::runScript(*session, script));
            });
        }
        const int loopStatus = QApplication::exec();
        if (status == 0) {
            status = loopStatus;
        }
    }
    return status;
}
