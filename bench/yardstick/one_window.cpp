// What start-up is measured against: a Qt program that shows one window and says
// "<name> painted" on standard error once the window has been painted, as the host does for
// its bar, then waits for the end of its input. Given a text, the window shows it on one line in
// the bar's label font: any window with words loads the fonts, which an empty one never does.

#include <QApplication>
#include <QFont>
#include <QPainter>
#include <QSocketNotifier>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <unistd.h>

namespace {

// As the bar's buttons ask for it.
QFont labelFont()
{
    QFont font(QStringLiteral("Tahoma"));
    font.setPointSizeF(8.25);
    font.setStyleHint(QFont::SansSerif);
    return font;
}

class PaintedWindow : public QWidget {
public:
    explicit PaintedWindow(QString text)
        : m_text(std::move(text))
    {
    }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        QWidget::paintEvent(event);
        if (!m_text.isEmpty()) {
            QPainter painter(this);
            painter.setFont(labelFont());
            painter.drawText(rect(), Qt::AlignCenter | Qt::TextSingleLine, m_text);
        }
        if (!m_reported) {
            m_reported = true;
            QTimer::singleShot(0, this, [] {
                std::fprintf(stderr, "one-window: window painted\n");
                std::fflush(stderr);
            });
        }
    }

private:
    QString m_text;
    bool m_reported = false;
};

} // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    PaintedWindow window(QCoreApplication::arguments().value(1));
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
