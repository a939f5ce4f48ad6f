/*
 * Shows the carer the latest sentences, a status text and a button for each host command, and
 * reports clicks as signals. The window keeps its sentences and status as plain data and creates
 * the widgets when it is first shown, so both can be set earlier; m_newest being null marks that
 * state. Sentences are drawn by SentenceLine, which keeps the full text and derives from it a
 * single line that fits the present width. The window avoids taking the keyboard focus.
 */
#include "host_window.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include <algorithm>

namespace halvenrow::host {

namespace {

// The host's commands as it sends them; translated, they are the buttons' captions.
const char* const kCommands[] = {
    QT_TRANSLATE_NOOP("halvenrow::host::HostWindow", "Resize"),
    QT_TRANSLATE_NOOP("halvenrow::host::HostWindow", "End Tellarium"),
    QT_TRANSLATE_NOOP("halvenrow::host::HostWindow", "Show Label"),
    QT_TRANSLATE_NOOP("halvenrow::host::HostWindow", "Not Show Label"),
    QT_TRANSLATE_NOOP("halvenrow::host::HostWindow", "Visible"),
    QT_TRANSLATE_NOOP("halvenrow::host::HostWindow", "Invisible"),
};
// The newest sentence has a line of its own, so addSentence keeps one more than this: four in all.
constexpr int kEarlierShown = 3;
// Buttons fill row by row: index 4, "Visible", lands in row 4 / 3 = 1 and column 4 % 3 = 1.
constexpr int kCommandColumns = 3;
// Enough of a long sentence for a tooltip, which lays out all it is given.
constexpr qsizetype kToolTipCharacters = 500;
const QChar kEllipsis(0x2026);

// The beginning of a text, cut before the given number of characters without splitting a
// surrogate pair, with an ellipsis when cut.
QString beginning(const QString& text, qsizetype characters)
{
    // The ellipsis comes on top of the limit, so a cut text may be one character longer than
    // asked: 501 for a limit of 500.
    if (text.size() <= characters) {
        return text;
    }
    QString part = text.left(characters);
    if (!part.isEmpty() && part.back().isHighSurrogate()) {
        part.chop(1);
    }
    return part + kEllipsis;
}

// The text as one line that fits the width, ending in an ellipsis when it does not. Every
// character that shows is at least a pixel wide, so no more than width + 1 of them are measured.
QString elidedLine(const QString& text, const QFontMetrics& metrics, int width)
{
    // For a width of 200 at most 201 characters and an ellipsis are measured, however long the
    // sentence. What is cut here is still too wide, so elidedText shortens it further to fit. A
    // negative width counts as 0.
    QString line = beginning(text, std::max(0, width) + 1);
    for (QChar& c : line) {
        if (c == u'\n' || c == u'\r' || c == u'\t') {
            c = u' ';
        }
    }
    return metrics.elidedText(line, Qt::ElideRight, std::max(0, width));
}

// Plain text, so that an error message containing angle brackets is shown literally. With no text
// interaction the label ignores mouse presses, and a click on it reaches the window, where it
// counts as the switch.
QLabel* statusLabel(QWidget* parent)
{
    auto* label = new QLabel(parent);
    QFont font = label->font();
    font.setPointSize(10);
    label->setFont(font);
    label->setWordWrap(true);
    label->setTextFormat(Qt::PlainText);
    label->setStyleSheet(QStringLiteral("color: #8a3b12;"));
    label->setTextInteractionFlags(Qt::NoTextInteraction);
    return label;
}

} // namespace

// The colour is kept in the palette, from which paintEvent reads it, and the font set here decides
// the height that sizeHint gives.
SentenceLine::SentenceLine(QWidget* parent, int pointSize, bool bold, const QColor& colour)
    : QWidget(parent)
{
    QFont lineFont = font();
    lineFont.setPointSize(pointSize);
    lineFont.setBold(bold);
    setFont(lineFont);
    QPalette colours = palette();
    colours.setColor(QPalette::WindowText, colour);
    setPalette(colours);
    // As wide as the window makes it, never wider.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
}

void SentenceLine::setText(const QString& text)
{
    m_text = text;
    setAccessibleDescription(text);
    elide();
}

// The width of 0 is harmless because the horizontal policy ignores it; the height is binding, as
// the vertical policy is Fixed.
QSize SentenceLine::sizeHint() const
{
    return {0, fontMetrics().height()};
}

QSize SentenceLine::minimumSizeHint() const
{
    return sizeHint();
}

void SentenceLine::paintEvent(QPaintEvent* /*event*/)
{
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(rect(), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, m_shown);
}

void SentenceLine::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    elide();
}

// Starts from m_text and not from the line shown before, so words cut in a narrow window come back
// when it grows. Must run whenever text or width changes, since paintEvent draws m_shown as it
// finds it.
void SentenceLine::elide()
{
    m_shown = elidedLine(m_text, fontMetrics(), width());
    setAccessibleName(m_shown);
    // A sentence with a line break gets a tooltip even when it fits, because the break was
    // replaced by a space and the two texts differ.
    setToolTip(m_shown == m_text ? QString() : beginning(m_text, kToolTipCharacters));
    update();
}

HostWindow::HostWindow()
    : QWidget(nullptr, Qt::Window | Qt::WindowDoesNotAcceptFocus)
{
    setObjectName(QStringLiteral("HalvenrowHost"));
    setWindowTitle(tr("Halvenrow host"));
    // The bar keeps the keyboard when the host window appears or is clicked.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
    setAutoFillBackground(true);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, QColor(0xfb, 0xfa, 0xf5));
    setPalette(colours);

    resize(560, 300);
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // Places the window near the lower right corner: on an available area of 1920 by 1080 from 0,
    // 0, right() is 1919 and bottom() 1079, giving x = 1919 - 560 - 20 = 1339 and y = 1079 - 300 -
    // 40 = 739.
    move(screen.right() - width() - 20, screen.bottom() - height() - 40);
}

// show() comes through here. The controls are made before the base class shows the window, so they
// appear with it; children added to a window already visible would stay hidden until shown
// themselves.
void HostWindow::setVisible(bool visible)
{
    if (visible && m_newest == nullptr) {
        makeControls();
    }
    QWidget::setVisible(visible);
}

// Must run once, which setVisible ensures by testing m_newest. The widgets are children of the
// window and are freed with it. The last two calls bring in the status and sentences that arrived
// earlier.
void HostWindow::makeControls()
{
    m_newest = new SentenceLine(this, 28, true, QColor(0x11, 0x11, 0x11));
    m_newest->setObjectName(QStringLiteral("newestSentence"));
    for (int i = 0; i < kEarlierShown; ++i) {
        m_earlier << new SentenceLine(this, 13, false, QColor(0x6b, 0x6b, 0x6b));
        m_earlier.back()->setObjectName(QStringLiteral("earlierSentence%1").arg(i + 1));
    }
    m_status = statusLabel(this);
    m_status->setObjectName(QStringLiteral("status"));

    auto* commands = new QGridLayout;
    int index = 0;
    for (const char* text : kCommands) {
        auto* button = new QPushButton(tr(text), this);
        button->setFocusPolicy(Qt::NoFocus);
        // The signal carries the untranslated command, whatever the caption says. Capturing the
        // pointer is sound because it refers to a string literal.
        connect(button, &QPushButton::clicked, this,
                [this, text] { emit command(QLatin1String(text)); });
        commands->addWidget(button, index / kCommandColumns, index % kCommandColumns);
        ++index;
    }

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_newest);
    for (SentenceLine* earlier : m_earlier) {
        layout->addWidget(earlier);
    }
    layout->addStretch(1);
    layout->addWidget(m_status);
    layout->addLayout(commands);
    m_status->setText(m_statusText);
    showSentences();
}

// Newest first: a fifth sentence makes the list five long, more than 3 + 1, and the oldest is
// dropped from the end.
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

// With no sentences the large line is hidden and the first small one holds the invitation. With
// two, the newest takes the large line, the other the first small one, and value() yields empty
// text for the remaining two, which clears them.
void HostWindow::showSentences()
{
    if (m_newest == nullptr) {
        return;
    }
    m_newest->setVisible(!m_sentences.isEmpty());
    const QStringList earlier = m_sentences.isEmpty()
                                    ? QStringList{tr("The sentences of the bar appear here.")}
                                    : m_sentences.mid(1);
    m_newest->setText(m_sentences.value(0));
    for (int i = 0; i < kEarlierShown; ++i) {
        m_earlier.at(i)->setText(earlier.value(i));
    }
}

// Clicks on the command buttons are taken by the buttons and do not arrive here, so they do not
// count as the switch.
void HostWindow::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        emit switchPressed();
    }
    QWidget::mousePressEvent(event);
}

void HostWindow::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        emit switchReleased();
    }
    QWidget::mouseReleaseEvent(event);
}

void HostWindow::closeEvent(QCloseEvent* event)
{
    emit closed();
    QWidget::closeEvent(event);
}

} // namespace halvenrow::host
