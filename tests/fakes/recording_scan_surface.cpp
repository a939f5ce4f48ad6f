/*
 * Keeps an in-memory picture of a scanning window and a log of the calls made on it, so that a
 * test can check the end state as well as the sequence. A call that changes the window is logged
 * first, whatever name it was given, and changes the state only if that name fits; a wrong name
 * therefore shows in the log and nowhere else. Frames are the names that have a colour, and
 * buttons are the remaining names in the stacking list. That list runs front to back, with index 0
 * in front.
 */
#include "fakes/recording_scan_surface.h"

#include "window/units.h"

namespace halvenrow::testing {

namespace {

// Fixes the order in which frameNames() and framesColoured() report, since the hash of colours has
// none.
const QStringList kFrames{
    "Frame1", "Frame2", "Frame3",  "Frame4",  "Frame5", "Frame6", "Frame7",
    "Frame8", "Frame9", "Frame10", "frmNext", "frmIn",  "frmAll",
};

// As the window creates its controls: the focus holder last of all, so in front; then the
// design's order of the visible controls.
const QStringList kCreationStacking{
    "command1",  "itButton6", "itButton4", "itButton3", "itButton2",  "itButton1", "itButton5",
    "itButton7", "cmdNext",   "itButton8", "itButton9", "itButton10", "Frame1",    "Frame2",
    "Frame3",    "Frame4",    "Frame5",    "Frame6",    "Frame7",     "frmNext",   "Frame8",
    "Frame9",    "Frame10",   "frmIn",     "frmAll",
};

} // namespace

RecordingScanSurface::RecordingScanSurface()
    : m_stacking(kCreationStacking)
{
    // Filling the colours also defines what a frame is: isFrame() looks names up here, so a frame
    // left out would be taken for a button.
    for (const QString& frame : kFrames) {
        m_colours.insert(frame, rgbValue(255, 192, 192));
    }
    // Inserted after the loop, so that these two replace the colour it has just given them.
    m_colours.insert(QStringLiteral("frmIn"), rgbValue(0, 255, 0));
    m_colours.insert(QStringLiteral("frmAll"), rgbValue(128, 128, 0));
}

QStringList RecordingScanSurface::frameNames() const
{
    return kFrames;
}

void RecordingScanSurface::paintFrame(const QString& frame, int32_t colour)
{
    record(QStringLiteral("paintFrame"), {frame, QString::number(colour)});
    // Without this check an unknown name would enter the hash and count as a frame from then on.
    if (isFrame(frame)) {
        m_colours.insert(frame, colour);
    }
}

void RecordingScanSurface::bringFrameToFront(const QString& frame)
{
    record(QStringLiteral("bringFrameToFront"), {frame});
    if (isFrame(frame)) {
        moveInStacking(frame, 0);
    }
}

void RecordingScanSurface::sendFrameToBack(const QString& frame)
{
    record(QStringLiteral("sendFrameToBack"), {frame});
    if (isFrame(frame)) {
        moveInStacking(frame, m_stacking.size() - 1);
    }
}

// Puts the frame directly behind the rearmost button. In the creation order that button is
// itButton10 at index 11, so frmIn would go to index 12, just in front of Frame1.
void RecordingScanSurface::bringFrameBeforeBarFrames(const QString& frame)
{
    record(QStringLiteral("bringFrameBeforeBarFrames"), {frame});
    if (!isFrame(frame)) {
        return;
    }
    // Taken out first, so that the index found below is counted in the list the frame goes back
    // into.
    m_stacking.removeOne(frame);
    qsizetype behindButtons = 0;
    for (qsizetype i = 0; i < m_stacking.size(); ++i) {
        if (isButton(m_stacking.at(i))) {
            behindButtons = i + 1;
        }
    }
    m_stacking.insert(behindButtons, frame);
}

void RecordingScanSurface::bringButtonToFront(const QString& button)
{
    record(QStringLiteral("bringButtonToFront"), {button});
    if (isButton(button)) {
        moveInStacking(button, 0);
    }
}

void RecordingScanSurface::focusControl(const QString& control)
{
    record(QStringLiteral("focusControl"), {control});
    // Only a shown button takes the focus, as in the window.
    if (isButton(control) && isControlVisible(control)) {
        m_focused = control;
    }
}

void RecordingScanSurface::setControlVisible(const QString& control, bool visible)
{
    record(QStringLiteral("setControlVisible"), {control, visible ? "true" : "false"});
    if (!m_stacking.contains(control)) {
        return;
    }
    if (visible) {
        m_hidden.remove(control);
    } else {
        m_hidden.insert(control);
    }
}

bool RecordingScanSurface::isControlVisible(const QString& control) const
{
    return m_stacking.contains(control) && !m_hidden.contains(control);
}

void RecordingScanSurface::setDirectedScanning(int16_t mode)
{
    record(QStringLiteral("setDirectedScanning"), {QString::number(mode)});
    m_directedScanning = mode;
}

void RecordingScanSurface::record(const QString& method, const QStringList& arguments)
{
    m_calls.append(Call{method, arguments});
}

QStringList RecordingScanSurface::framesColoured(int32_t colour) const
{
    QStringList frames;
    for (const QString& frame : kFrames) {
        if (m_colours.value(frame) == colour) {
            frames.append(frame);
        }
    }
    return frames;
}

bool RecordingScanSurface::isInFront(const QString& control, const QString& other) const
{
    const qsizetype index = m_stacking.indexOf(control);
    // An unknown control is in front of nothing, and nothing is in front of an unknown other,
    // because indexOf() gives -1 for it.
    return index >= 0 && index < m_stacking.indexOf(other);
}

bool RecordingScanSurface::isButton(const QString& control) const
{
    return m_stacking.contains(control) && !isFrame(control);
}

void RecordingScanSurface::moveInStacking(const QString& control, qsizetype index)
{
    // Needs a name that is in the stacking, so callers check with isFrame() or isButton() first.
    m_stacking.move(m_stacking.indexOf(control), index);
}

} // namespace halvenrow::testing
