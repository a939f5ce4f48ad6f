// What start-up is measured against: a Qt program that shows one window and says
// "<name> painted" on standard error once the window has been painted, as the host does for
// its bar, then waits for the end of its input.

#include <QApplication>
#include <QSocketNotifier>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <unistd.h>

namespace {

class PaintedWindow : public QWidget {
protected:
    void paintEvent(QPaintEvent* event) override
    {
        QWidget::paintEvent(event);
        if (!m_reported) {
            m_reported = true;
            QTimer::singleShot(0, this, [] {
                std::fprintf(stderr, "one-window: window painted\n");
                std::fflush(stderr);
            });
        }
    }

private:
    bool m_reported = false;
};

} // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    PaintedWindow window;
    window.resize(600, 120);
    window.show();
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, &application, [] {
        char byte = 0;
        if (read(STDIN_FILENO, &byte, 1) <= 0) {
            QApplication::quit();
        }
    });
    return QApplication::exec();
}
