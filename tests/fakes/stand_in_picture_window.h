#pragma once

#include "construction/picture_source.h"
#include "window/window.h"

#include <QString>
#include <QWidget>

#include <utility>

namespace halvenrow::testing {

// The picture-selection window as a drop on the construction bar sees it: the concept chosen
// last, set by the test.
class StandInPictureWindow : public Window, public PictureSource {
public:
    explicit StandInPictureWindow(QString name)
        : Window(std::move(name))
    {
    }

    QString PicPath() const override { return picPath; }
    QString SavePath() const override { return savePath; }

    QString picPath;
    QString savePath;

protected:
    QWidget* createWidget() override { return new QWidget(nullptr, Qt::Tool); }
};

} // namespace halvenrow::testing
