#pragma once

#include "construction/picture_source.h"
#include "lexicon/lexicon.h"
#include "units/orientation.h"
#include "window/window.h"

#include <QString>

#include <optional>

class QLabel;
class QListWidget;

namespace halvenrow {

class itButton;

// Where a carer browses the concepts of the chosen symbol language, sees their pictures and
// drags them onto the vertical construction bar. It also saves the construction, and closing it
// ends the construction.
class PictureSelection : public Window, public PictureSource {
    Q_OBJECT

public:
    explicit PictureSelection(Orientation orientation);

    // Public variables: the picture of the concept chosen last that had one.
    QString PicPath() const override { return m_picPath; }
    QString SavePath() const override { return m_savePath; }

protected:
    QWidget* createWidget() override;
    void onLoad() override;
    void onUnload() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void chooseConcept();
    void placeDragLabel(int y);
    void startDrag();
    // The save question and the save; false when the save failed and the window stays.
    bool saveBeforeClosing();
    bool saveConstruction();

    const Orientation m_orientation;
    QString m_picPath;
    QString m_savePath;
    std::optional<ConceptIndex> m_concepts;
    QListWidget* m_list = nullptr;
    // Compared, never called through: it still sends events while the list around it is
    // being destroyed.
    QWidget* m_listViewport = nullptr;
    itButton* m_preview = nullptr;
    QLabel* m_dragLabel = nullptr;
    QPoint m_pressPosition;
    bool m_pressed = false;
};

} // namespace halvenrow
