/*
 * Chooses the locale of the host's texts from the environment and installs the embedded
 * translation for it.
 */
#include "host_language.h"

#include <QCoreApplication>
#include <QTranslator>

namespace halvenrow::host {

namespace {

// Built from translations/halvenrow_host_<language>.ts and embedded in the host.
const QString kTranslations = QStringLiteral(":/halvenrow-host/translations");

// Character set and modifier are cut off before the comparison: "C.UTF-8" becomes "C" and counts
// as default, "sv_SE.UTF-8" becomes "sv_SE" and does not.
bool isPlatformDefault(const QString& locale)
{
    // "C.UTF-8" is the C locale with a character set.
    const QString name = locale.section(u'.', 0, 0).section(u'@', 0, 0);
    return name.isEmpty() || name == QLatin1String("C") || name == QLatin1String("POSIX");
}

} // namespace

QLocale hostLocale(const QString& lcAll, const QString& lcMessages, const QString& lang)
{
    // The first variable that is not empty decides alone: LC_ALL=C with LANG=de_DE gives Greek, as
    // LANG is not consulted.
    const QString& chosen = !lcAll.isEmpty() ? lcAll : !lcMessages.isEmpty() ? lcMessages : lang;
    return isPlatformDefault(chosen) ? QLocale(QLocale::Greek, QLocale::Greece) : QLocale(chosen);
}

QLocale hostLocale()
{
    return hostLocale(qEnvironmentVariable("LC_ALL"), qEnvironmentVariable("LC_MESSAGES"),
                      qEnvironmentVariable("LANG"));
}

bool installHostTexts(QTranslator& translator, const QLocale& locale)
{
    // Qt does not take ownership of an installed translator, so the caller must keep it alive
    // while the texts are in use.
    return translator.load(locale, QStringLiteral("halvenrow_host"), QStringLiteral("_"),
                           kTranslations) &&
           QCoreApplication::installTranslator(&translator);
}

} // namespace halvenrow::host
