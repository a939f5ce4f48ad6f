#pragma once

#include <QLocale>
#include <QString>

class QTranslator;

namespace halvenrow::host {

// The language of the host's own texts, from the locale variables in their usual order of
// precedence (LC_ALL, then LC_MESSAGES, then LANG; an empty one counts as unset). The host stands
// in for a Greek platform: with no locale set, or the C or POSIX locale, it is Greek.
QLocale hostLocale(const QString& lcAll, const QString& lcMessages, const QString& lang);
// The same, from this process's environment.
QLocale hostLocale();

// Loads the host's texts in the locale's language into translator and installs it. False, with
// nothing installed, where they have no translation: the English source texts remain.
bool installHostTexts(QTranslator& translator, const QLocale& locale);

} // namespace halvenrow::host
