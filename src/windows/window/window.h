#pragma once

#include <QObject>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QStringView>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

namespace halvenrow {

class FrameWatch;

// One window of the component. The object lives as long as the component and holds the
// window's public variables; its widget (the controls) exists only while the window is loaded.
// Calling a public operation or touching a control loads the window; reading a public variable
// does not. Geometry is the outer rectangle in twips, kept as float so that a rectangle restored
// and saved again comes back to the twip. Whatever the window system does to the window (a drag,
// a maximise, a new frame) is the person's move: a value is replaced by the window system's only
// where the twips no longer give what is on the screen, and never set back.
class Window : public QObject {
    Q_OBJECT

public:
    explicit Window(QString name);
    ~Window() override;

    const QString& name() const { return m_name; }
    bool isLoaded() const { return m_widget != nullptr; }
    // Visible on screen; never loads.
    bool isVisible() const;

    // Creates the widget and runs the load handler; nothing when already loaded.
    void load();
    // Loads if needed, then shows non-modally.
    void show();
    // Hides; loads first, since it refers to the window.
    void hide();
    // Runs the unload handler and destroys the controls; nothing when not loaded. Safe from
    // inside one of the window's own event handlers: the widget is hidden at once and deleted
    // when control returns to the event loop, and a load right after gives fresh controls.
    void unload();

    // Shows the named window, then unloads this one. When the other window cannot be shown,
    // this one stays: the person is never left without a window.
    void giveWayTo(QStringView name);

    // The window's widget; loads the window.
    QWidget* widget();

    // Outer rectangle in twips; each loads the window.
    float Left();
    float Top();
    float Width();
    float Height();
    void setLeft(float twips);
    void setTop(float twips);
    void setWidth(float twips);
    void setHeight(float twips);

    // A control by object name; loads the window. Nullptr when there is none of that type.
    template <class T> T* control(const QString& objectName)
    {
        return widget()->findChild<T*>(objectName);
    }

signals:
    // After the load handler ran, and after the unload handler ran.
    void loaded();
    void unloaded();

protected:
    // Builds the top-level widget with its controls in their design state. The Window owns it.
    virtual QWidget* createWidget() = 0;
    virtual void onLoad() {}
    virtual void onUnload() {}
    // The outer size changed (set by the component, also during the load, or by the window
    // system), or the window was shown.
    virtual void onSizeChanged() {}

    // Sets the design size as an inner (client) area; the outer size adds the frame.
    void setDesignClientSize(float widthTwips, float heightTwips);
    // Sets the design size as the outer size (borderless windows, where both are the same).
    void setDesignOuterSize(float widthTwips, float heightTwips);

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // A rectangle we gave the window system: its pixels and the twips they came from.
    struct Placement {
        QRect frame;
        float left;
        float top;
        float width;
        float height;
    };

    void applyGeometry();
    QMargins frameMargins() const;
    // The window was shown on the screen: the window manager has framed it by now.
    void exposed();
    // The window system reported a geometry or a frame: whatever it did is the person's move.
    void windowSystemChanged();
    // The window system may have given the window a new frame and nothing else.
    void frameMayHaveChanged();
    void takeGeometryFromSystem();
    // The frame of the window as the person sees it, in pixels.
    QRect shownFrame() const;
    // The window manager framed the window we had placed without a frame.
    void countFirstFrame();

    QString m_name;
    QPointer<QWidget> m_widget;
    std::unique_ptr<FrameWatch> m_frameWatch;
    bool m_loading = false;
    bool m_applying = false;
    bool m_positionSet = false;
    // Since the showing: whether the window is on the screen, and whether its frame (if it has
    // one) was counted. Until it is on the screen, what the window system reports are the
    // passing states of the window manager framing it.
    bool m_exposed = false;
    bool m_frameCounted = false;
    float m_left = 0;
    float m_top = 0;
    float m_width = 0;
    float m_height = 0;
    QMargins m_knownMargins; // the frame the twips were last placed or taken with
    // The last rectangle we placed; the window system may pass through other states on its way
    // there, and reaching it gives back the exact twips.
    std::optional<Placement> m_placed;
    // The designed inner size while it still stands: its outer size follows the frame, which a
    // window manager may report only once it framed the shown window.
    std::optional<float> m_designClientWidth;
    std::optional<float> m_designClientHeight;
};

} // namespace halvenrow
