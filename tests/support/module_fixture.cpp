/*
 * Gives each test a component of its own in a temporary folder, and the helpers that write and
 * read files there. The constructor and destructor mirror each other around the process's current
 * directory, which is shared by the whole process.
 */
#include "support/module_fixture.h"

#include "codec/cp1253.h"
#include "support/byte_names.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace halvenrow::testing {

ModuleTest::ModuleTest()
    : m_previousDirectory(QDir::currentPath())
    , m_module(std::make_unique<Module>())
{
    QDir::setCurrent(m_base.path());
    moduleContext().state.BaseDirectory = m_base.path();
}

ModuleTest::~ModuleTest()
{
    // The component goes while its folder still exists, and the process leaves the folder before
    // it is emptied.
    m_module.reset();
    QDir::setCurrent(m_previousDirectory);
    // QTemporaryDir passes over names that are not UTF-8, FIFOs and devices.
    removeEverythingBelow(m_base.path());
}

QString ModuleTest::nativeFile(const QString& relative) const
{
    return m_base.filePath(relative);
}

void ModuleTest::writeFile(const QString& relative, const QByteArray& content) const
{
    const QString path = nativeFile(relative);
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    // A failed ASSERT returns from this function only; the calling test runs on.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    file.write(content);
}

QByteArray ModuleTest::readFile(const QString& relative) const
{
    QFile file(nativeFile(relative));
    if (!file.open(QIODevice::ReadOnly)) {
        // A file that cannot be opened reads the same as an empty one.
        return {};
    }
    return file.readAll();
}

bool ModuleTest::fileExists(const QString& relative) const
{
    return QFileInfo(nativeFile(relative)).isFile();
}

void ModuleTest::writeLines(const QString& relative, const QStringList& lines) const
{
    QByteArray content;
    for (const QString& line : lines) {
        // The lines "a" and "b" become "a\r\nb\r\n"; an empty list writes an empty file.
        content += cp1253::encode(line).bytes + "\r\n";
    }
    writeFile(relative, content);
}

} // namespace halvenrow::testing
