#pragma once

#include <QTranslator>

#include <memory>

namespace halvenrow {

// Qt's own texts in the boxes and dialogs the component shows (the colour dialog, the buttons of
// its questions) in Greek, like the rest of the component: Debian ships no Greek translation of
// them. Installed until the returned translator is destroyed, which removes it again; a host's
// own translators are left as they are.
std::unique_ptr<QTranslator> installComponentTranslator();

} // namespace halvenrow
