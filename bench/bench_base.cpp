/*
 * Copies the sample tree into a temporary directory and, for the second class, adds settings and
 * makes that copy the current directory.
 */
#include "bench_base.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

namespace halvenrow::bench {

SampleBase::SampleBase()
    : m_ready(m_base.isValid())
{
    const QDir sample(QStringLiteral(HALVENROW_SAMPLE_DIR));
    QDirIterator files(sample.path(), QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString from = files.next();
        const QString to = m_base.filePath(sample.relativeFilePath(from));
        QDir().mkpath(QFileInfo(to).absolutePath());
        // Copying comes before the && so that one failure keeps the flag false while later files
        // are still copied.
        m_ready = QFile::copy(from, to) && m_ready;
    }
}

CurrentSampleBase::CurrentSampleBase()
    : m_previousDirectory(QDir::currentPath())
{
    QFile settings(QDir(m_sample.path()).filePath(QStringLiteral("Halven.ini")));
    const bool written =
        settings.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
        settings.write("[Config]\r\nActiveForm=DialogHorA\r\n[Parametrs]\r\nLabel=Yes\r\n") > 0;
    settings.close();
    const bool entered = QDir::setCurrent(m_sample.path());
    m_ready = m_sample.ready() && written && entered;
}

CurrentSampleBase::~CurrentSampleBase()
{
    // Runs before the members are destroyed, so the process has left the temporary directory when
    // m_sample removes it.
    QDir::setCurrent(m_previousDirectory);
}

} // namespace halvenrow::bench
