#include "window/component_translator.h"

#include <QCoreApplication>

namespace halvenrow {

namespace {
// Built from translations/halvenrow_qt_el.ts and embedded in the library.
const QString kTranslation = QStringLiteral(":/halvenrow/translations/halvenrow_qt_el.qm");
} // namespace

std::unique_ptr<QTranslator> installComponentTranslator()
{
    auto translator = std::make_unique<QTranslator>();
    // Without it Qt's English texts remain, and the bar works on.
    if (translator->load(kTranslation)) {
        QCoreApplication::installTranslator(translator.get());
    }
    return translator;
}

} // namespace halvenrow
