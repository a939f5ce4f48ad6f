#pragma once

#include <QStringList>
#include <QWidget>

class QLabel;

namespace halvenrow::host {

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
    void switchClicked();
    void closed();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void makeControls();
    void showSentences();

    QStringList m_sentences; // newest first
    QString m_statusText;
    QLabel* m_newest = nullptr;
    QLabel* m_earlier = nullptr;
    QLabel* m_status = nullptr;
};

} // namespace halvenrow::host
