#pragma once

#include <QAccessibleWidget>
#include <QStringList>

namespace halvenrow {

class itButton;

// Implemented by the accessible interface of a window that lights its picture buttons (the
// scanning bars): the buttons show what it says as their selected state.
class LitButtons {
public:
    virtual ~LitButtons() = default;
    virtual bool isLit(const itButton& button) const = 0;
};

// What a screen reader or a switch tool finds in a picture button: a push button named by its
// text (or by the accessible name its window gave it) whose Press does what a click does in
// that window.
class ItButtonAccessible : public QAccessibleWidget {
public:
    explicit ItButtonAccessible(itButton* button);

    QString text(QAccessible::Text t) const override;
    QAccessible::State state() const override;
    QStringList actionNames() const override;
    void doAction(const QString& actionName) override;

private:
    itButton* button() const;
};

// Makes every picture button use ItButtonAccessible; installs the factory once.
void installItButtonAccessibility();

} // namespace halvenrow
