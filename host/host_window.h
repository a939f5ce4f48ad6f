#pragma once

#include <QList>
#include <QStringList>
#include <QWidget>

class QLabel;

namespace halvenrow::host {

// One line of text elided to the width it is given, which never asks the window for more: a
// sentence of a megabyte is measured only as far as it can show. The whole text is its
// accessible description; its beginning its tooltip.
class SentenceLine : public QWidget {
    Q_OBJECT

public:
    SentenceLine(QWidget* parent, int pointSize, bool bold, const QColor& colour);

    QString text() const { return m_text; }
    void setText(const QString& text);
    // What the line shows at its width.
    QString shownText() const { return m_shown; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void elide();

    QString m_text;
    QString m_shown;
};

// The host's own small window: the last sentences, the newest one large, a status line and the
// host's six commands. Its buttons never take the keyboard focus, so the person's switch cannot
// trigger them; a click anywhere else in the window is the switch. Its controls are made when it
// is first shown, which the host does after the bar, so that they cost the bar nothing.
class HostWindow : public QWidget {
    Q_OBJECT

public:
    HostWindow();

    void addSentence(const QString& text);
    void setStatus(const QString& text);
    void setVisible(bool visible) override;

signals:
    void command(const QString& text);
    // The left button going down and up again: the switch held as long as the button.
    void switchPressed();
    void switchReleased();
    void closed();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void makeControls();
    void showSentences();

    QStringList m_sentences; // newest first
    QString m_statusText;
    SentenceLine* m_newest = nullptr;
    QList<SentenceLine*> m_earlier;
    QLabel* m_status = nullptr;
};

} // namespace halvenrow::host
