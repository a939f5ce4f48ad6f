/*
 * Wraps the real file system and INI component so that one chosen write fails and the others go
 * through. The registered factories hand each new instance the same WriteLog, so writes are
 * numbered across all instances and, if both fakes share a log, across both kinds. The log is held
 * by reference throughout and must outlive the components and their factories.
 */
#include "fakes/failing_file_system.h"

#include "file_system/file_system_object.h"
#include "ini_component/ini_editor.h"

#include <halvenrow/error.h>

#include <utility>

namespace halvenrow::testing {

namespace {

// A text file counts as one write when it is closed, however many lines it received; a writer that
// is never closed is not counted.
class CountedWriter : public TextWriter {
public:
    CountedWriter(std::unique_ptr<TextWriter> real, QString path, WriteLog& log)
        : m_real(std::move(real))
        , m_path(std::move(path))
        , m_log(log)
    {
    }

    void WriteLine(const QString& text) override { m_real->WriteLine(text); }

    void Close() override
    {
        m_log.paths << m_path;
        // Only an exact match fails. With failingWrite 2, the first Close makes writes 1 and
        // passes, the second makes it 2 and throws, and the third passes again. The path is logged
        // beforehand, so the failed write is listed too.
        if (++m_log.writes == m_log.failingWrite) {
            throw Error(QStringLiteral("The file \"%1\" could not be written: No space left on "
                                       "device.")
                            .arg(m_path));
        }
        m_real->Close();
    }

private:
    std::unique_ptr<TextWriter> m_real;
    QString m_path;
    WriteLog& m_log;
};

class FailingFileSystem : public FileSystemService {
public:
    explicit FailingFileSystem(WriteLog& log)
        : m_log(log)
    {
    }

    std::unique_ptr<TextWriter> CreateTextFile(const QString& path, bool overwrite) override
    {
        return std::make_unique<CountedWriter>(FileSystemService::CreateTextFile(path, overwrite),
                                               path, m_log);
    }

private:
    WriteLog& m_log;
};

class FailingIniEditor : public IniEditorComponent {
public:
    explicit FailingIniEditor(WriteLog& log)
        : m_log(log)
    {
    }

    void setIniFileName(const QString& path) override
    {
        // Kept here because ProfileSaveItem is not given the path but needs it for the log and the
        // error text.
        m_path = path;
        IniEditorComponent::setIniFileName(path);
    }

    void ProfileSaveItem(const QString& section, const QString& key, const QString& value) override
    {
        m_log.paths << m_path;
        if (++m_log.writes == m_log.failingWrite) {
            throw Error(QStringLiteral("The file \"%1\" could not be written: No space left on "
                                       "device.")
                            .arg(m_path));
        }
        IniEditorComponent::ProfileSaveItem(section, key, value);
    }

private:
    WriteLog& m_log;
    QString m_path;
};

} // namespace

void registerFailingIniEditor(HostComponents& components, WriteLog& log)
{
    components.registerFactory(kIniComponent,
                               [&log] { return std::make_unique<FailingIniEditor>(log); });
}

void registerFailingFileSystem(HostComponents& components, WriteLog& log)
{
    components.registerFactory(kFileSystemComponent,
                               [&log] { return std::make_unique<FailingFileSystem>(log); });
}

} // namespace halvenrow::testing
