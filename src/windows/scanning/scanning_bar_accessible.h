#pragma once

#include "controls/it_button_accessible.h"
#include "scanning/scan_cycle.h"
#include "units/orientation.h"

#include <QAccessibleWidget>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QStringList>

#include <array>
#include <cstdint>
#include <optional>

class QWidget;

namespace halvenrow {

// Lives on a scanning window and makes what a screen reader or a switch tool finds there
// follow what the person sees: the buttons in screen order with names that say what they do,
// no frames (they are only colour), and the lit buttons selected, announced when that changes.
class ScanningBarAccessibility : public QObject {
    Q_OBJECT

public:
    // After the window's controls exist.
    ScanningBarAccessibility(QWidget* window, Orientation orientation);

    // The one on this window, if it is a scanning window.
    static ScanningBarAccessibility* of(const QObject* window);

    // Tells of a frame the scan cycle painted; what became lit or unlit is announced once the
    // cycle's step has ended.
    void framePainted(const QString& frame, int32_t colour);

    // The picture buttons 1 to 10, the next button, then the focus holder below the bar.
    QList<QWidget*> controlsInScreenOrder() const;
    bool isLit(const QWidget& control) const;

private:
    QStringList litButtonNames() const;
    void announceLitChanges();

    QPointer<QWidget> m_window;
    std::array<ScanItem, 11> m_items;
    // The colour of the last reset, which paints the inner frame and nothing else does.
    std::optional<int32_t> m_restColour;
    QStringList m_announcedLit;
    bool m_announcePending = false;
};

// The accessible interface of a scanning window.
class ScanningBarAccessible : public QAccessibleWidget, public LitButtons {
public:
    explicit ScanningBarAccessible(QWidget* window);

    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    bool isLit(const itButton& button) const override;

private:
    QList<QWidget*> children() const;
};

} // namespace halvenrow
