#pragma once

// A scanning window without pixels: it keeps what the real one would show (the colour of every
// frame, the stacking order, visibility, the focused control, DirectedScanning) and logs every
// call that changes it, in order, so a test compares both the result and the sequence.

#include "fakes/recording_host.h"
#include "scanning/scan_surface.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include <cstdint>

namespace halvenrow::testing {

class RecordingScanSurface : public ScanSurface {
public:
    RecordingScanSurface();

    QStringList frameNames() const override;
    void paintFrame(const QString& frame, int32_t colour) override;
    void bringFrameToFront(const QString& frame) override;
    void sendFrameToBack(const QString& frame) override;
    void bringFrameBeforeBarFrames(const QString& frame) override;
    void bringButtonToFront(const QString& button) override;
    void focusControl(const QString& control) override;
    void setControlVisible(const QString& control, bool visible) override;
    bool isControlVisible(const QString& control) const override;
    int16_t directedScanning() const override { return m_directedScanning; }
    void setDirectedScanning(int16_t mode) override;

    // Adds a call of someone else (the host's requests) to the same log, to compare the order.
    void record(const QString& method, const QStringList& arguments = {});
    const Calls& calls() const { return m_calls; }
    void clearCalls() { m_calls.clear(); }

    int32_t colour(const QString& frame) const { return m_colours.value(frame); }
    // The frames of the given colour, in frameNames() order.
    QStringList framesColoured(int32_t colour) const;
    // Every control, front to back.
    const QStringList& stacking() const { return m_stacking; }
    bool isInFront(const QString& control, const QString& other) const;
    const QString& focused() const { return m_focused; }

private:
    bool isFrame(const QString& control) const { return m_colours.contains(control); }
    bool isButton(const QString& control) const;
    void moveInStacking(const QString& control, qsizetype index);

    QHash<QString, int32_t> m_colours;
    QStringList m_stacking;
    QSet<QString> m_hidden;
    QString m_focused;
    int16_t m_directedScanning = 0;
    Calls m_calls;
};

} // namespace halvenrow::testing
