#include "host_window.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace halvenrow::host {

namespace {

const char* const kCommands[] = {"Resize",         "End Tellarium", "Show Label",
                                 "Not Show Label", "Visible",       "Invisible"};
constexpr int kEarlierShown = 3;
constexpr int kCommandColumns = 3;

QLabel* sentenceLabel(QWidget* parent, int pointSize, bool bold, const QString& style)
{
    auto* label = new QLabel(parent);
    QFont font = label->font();
    font.setPointSize(pointSize);
    font.setBold(bold);
    label->setFont(font);
    label->setWordWrap(true);
    label->setTextFormat(Qt::PlainText); // a sentence is never markup
    label->setStyleSheet(style);
    label->setTextInteractionFlags(Qt::NoTextInteraction);
    return label;
}

} // namespace

HostWindow::HostWindow()
    : QWidget(nullptr, Qt::Window | Qt::WindowDoesNotAcceptFocus)
{
    setObjectName(QStringLiteral("HalvenrowHost"));
    setWindowTitle(QStringLiteral("Halvenrow host"));
    // The bar keeps the keyboard when the host window appears or is clicked.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
    setAutoFillBackground(true);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, QColor(0xfb, 0xfa, 0xf5));
    setPalette(colours);

    resize(560, 300);
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    move(screen.right() - width() - 20, screen.bottom() - height() - 40);
}

void HostWindow::setVisible(bool visible)
{
    if (visible && m_newest == nullptr) {
        makeControls();
    }
    QWidget::setVisible(visible);
}

void HostWindow::makeControls()
{
    m_newest = sentenceLabel(this, 28, true, QStringLiteral("color: #111111;"));
    m_newest->setObjectName(QStringLiteral("newestSentence"));
    m_newest->setMinimumHeight(m_newest->fontMetrics().height() * 2);
    m_earlier = sentenceLabel(this, 13, false, QStringLiteral("color: #6b6b6b;"));
    m_earlier->setObjectName(QStringLiteral("earlierSentences"));
    m_earlier->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_status = sentenceLabel(this, 10, false, QStringLiteral("color: #8a3b12;"));
    m_status->setObjectName(QStringLiteral("status"));

    auto* commands = new QGridLayout;
    int index = 0;
    for (const char* text : kCommands) {
        auto* button = new QPushButton(QLatin1String(text), this);
        button->setFocusPolicy(Qt::NoFocus);
        connect(button, &QPushButton::clicked, this,
                [this, text] { emit command(QLatin1String(text)); });
        commands->addWidget(button, index / kCommandColumns, index % kCommandColumns);
        ++index;
    }

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_newest);
    layout->addWidget(m_earlier, 1);
    layout->addWidget(m_status);
    layout->addLayout(commands);
    m_status->setText(m_statusText);
    showSentences();
}

void HostWindow::addSentence(const QString& text)
{
    m_sentences.prepend(text);
    while (m_sentences.size() > kEarlierShown + 1) {
        m_sentences.removeLast();
    }
    showSentences();
}

void HostWindow::setStatus(const QString& text)
{
    m_statusText = text;
    if (m_status != nullptr) {
        m_status->setText(text);
    }
}

void HostWindow::showSentences()
{
    if (m_newest == nullptr) {
        return;
    }
    m_newest->setVisible(!m_sentences.isEmpty());
    if (m_sentences.isEmpty()) {
        m_earlier->setText(QStringLiteral("The sentences of the bar appear here."));
        return;
    }
    m_newest->setText(m_sentences.first());
    m_earlier->setText(m_sentences.mid(1).join(QLatin1Char('\n')));
}

void HostWindow::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        emit switchClicked();
    }
    QWidget::mousePressEvent(event);
}

void HostWindow::closeEvent(QCloseEvent* event)
{
    emit closed();
    QWidget::closeEvent(event);
}

} // namespace halvenrow::host
