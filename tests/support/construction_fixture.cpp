#include "support/construction_fixture.h"

#include "construction/construction_bar.h"
#include "controls/it_button.h"

#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QTest>

#include <memory>

namespace halvenrow::testing {

QStringList numberedColours()
{
    // Gives "1001" to "1010", so a colour read back tells which button it was written for.
    QStringList colours;
    for (int k = 1; k <= 10; ++k) {
        colours << QString::number(1000 + k);
    }
    return colours;
}

ConstructionTest::ConstructionTest()
    : prompts(installScriptedPrompts(context()))
{
}

void ConstructionTest::writeStandardSet() const
{
    writeDialogSet(numberedTexts(QStringLiteral("\\Glossaria\\picture")),
                   numberedTexts(QStringLiteral("Ανάγκη")), numberedColours());
}

ConstructionBar& ConstructionTest::openConstruction(const QString& name)
{
    auto& bar = context().windows.get<ConstructionBar>(name);
    bar.show();
    return bar;
}

void ConstructionTest::endConstruction(const QString& bar, SaveAnswer answer)
{
    // The answer is queued before the key press, since the prompt may come up while the key is
    // handled.
    prompts.answerNext(answer);
    pressKey(bar, Qt::Key_C, Qt::ControlModifier);
    settle();
}

QStringList ConstructionTest::texts(const QString& bar) const
{
    QStringList result;
    for (int k = 1; k <= 10; ++k) {
        result << button(bar, k)->Text();
    }
    return result;
}

QList<int32_t> ConstructionTest::colours(const QString& bar) const
{
    QList<int32_t> result;
    for (int k = 1; k <= 10; ++k) {
        result << button(bar, k)->faceColour();
    }
    return result;
}

void ConstructionTest::dropOn(const QString& bar, int k)
{
    itButton* target = button(bar, k);
    // The data stays empty, so a drop carries only its position and actions. Both events are sent
    // synchronously, which lets them point to this local object.
    const QMimeData data;
    const QPoint position = target->rect().center();
    const Qt::DropActions actions = Qt::CopyAction | Qt::MoveAction;
    QDragEnterEvent enter(position, actions, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &enter);
    QDropEvent drop(QPointF(position), actions, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &drop);
}

} // namespace halvenrow::testing
