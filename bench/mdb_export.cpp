/*
 * Times three mdb-export runs, one after another, and returns their total in seconds, process
 * starts included.
 */
#include "mdb_export.h"

#include <QElapsedTimer>
#include <QProcess>

namespace halvenrow::bench {

std::optional<double> mdbExportSeconds(const QString& file)
{
    QElapsedTimer timer;
    timer.start();
    for (const char* table : {"NatLangRep", "VisLangRep", "PicVid"}) {
        QProcess exporter;
        exporter.setStandardOutputFile(QProcess::nullDevice());
        exporter.start(QStringLiteral("mdb-export"), {file, QString::fromUtf8(table)});
        // A program that cannot start also fails here; the limit is 60 seconds per table, not for
        // all three.
        if (!exporter.waitForFinished(60000) || exporter.exitStatus() != QProcess::NormalExit ||
            exporter.exitCode() != 0) {
            return std::nullopt;
        }
    }
    return static_cast<double>(timer.nsecsElapsed()) / 1e9;
}

} // namespace halvenrow::bench
