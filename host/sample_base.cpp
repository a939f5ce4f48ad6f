/*
 * Finds or makes the host's base directory. Halven.ini marks a usable sample, shipped or copied:
 * an existing copy is returned untouched; otherwise the shipped tree is copied beside it and
 * renamed into place.
 */
#include "sample_base.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace halvenrow::host {

namespace {

// Where the sample is installed, relative to the host, which is laid out the same way where it
// is built.
QString shippedSample()
{
    const QString sample = QDir::cleanPath(QCoreApplication::applicationDirPath() +
                                           QStringLiteral("/" HALVENROW_SAMPLE_FROM_PROGRAM));
    if (!QFileInfo(sample + QStringLiteral("/Halven.ini")).isFile()) {
        return {};
    }
    return sample;
}

bool copyTree(const QString& from, const QString& to)
{
    // Only files are listed, hidden ones included, so an empty folder is not recreated.
    QDirIterator it(from, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString source = it.next();
        // The remainder keeps its leading slash: from /a/sample, the file /a/sample/x/y.ini gives
        // /x/y.ini.
        const QString target = to + source.mid(from.size());
        if (!QDir().mkpath(QFileInfo(target).absolutePath()) || !QFile::copy(source, target)) {
            return false;
        }
    }
    return true;
}

} // namespace

QString userSampleBase(QString* error)
{
    const QString data = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
    const QString base = data + QStringLiteral("/sample");
    if (QFileInfo(base + QStringLiteral("/Halven.ini")).isFile()) {
        return base;
    }
    const QString sample = shippedSample();
    if (sample.isEmpty()) {
        *error = QStringLiteral("the shipped sample folder was not found");
        return {};
    }
    const QString partial = base + QStringLiteral(".partial");
    // Leftovers of an interrupted copy must go first, because QFile::copy refuses to overwrite.
    QDir(partial).removeRecursively();
    // Renaming last keeps a half-made copy from ever standing under the final name.
    if (!copyTree(sample, partial) || !QDir().rename(partial, base)) {
        *error = QStringLiteral("cannot copy the sample to %1").arg(base);
        return {};
    }
    return base;
}

} // namespace halvenrow::host
