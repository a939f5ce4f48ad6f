#pragma once

#include <halvenrow/halvenrow_export.h>

// The interfaces between the component and its host. The host implements the host components
// (sentence, INI, virtual keyboard, identifier service) and registers them by name; the
// component implements Configuration and the scanner interface on its public classes.
// Arguments keep the host's order and types; by-reference arguments are references.

#include <QString>
#include <QStringList>
#include <QVariant>

#include <cstdint>
#include <memory>

namespace halvenrow {

// Host component names, as the component asks for them.
inline const QString kSentenceComponent = QStringLiteral("Interface.Sentence");
inline const QString kIniComponent = QStringLiteral("IniEditor.clsIniEditor");
inline const QString kVirtualKeyboardComponent = QStringLiteral("VKEventClass.clsVKEventClass");
inline const QString kFileSystemComponent = QStringLiteral("Scripting.FileSystemObject");
// The identifier service is created by its class identifier, not by a name.
inline const QString kIdentifierServiceClsid =
    QStringLiteral("{353B633D-0821-4E43-AD42-1F40C3B9D979}");

// Every object created through HostComponents derives from this.
class HALVENROW_EXPORT HostComponent {
public:
    virtual ~HostComponent() = default;
};

// Implemented by Activate, ScannableHor and ScannableVer: the host's text commands.
class HALVENROW_EXPORT Configuration {
public:
    virtual ~Configuration() = default;
    virtual void Configuration_Configure(const QString& data, const QString& PubID) = 0;
};

// "Interface.Sentence": receives every pressed button's text.
class HALVENROW_EXPORT Sentence : public HostComponent {
public:
    virtual void Communicate(QString& text, QVariant& sender) = 0;
};

// "IniEditor.clsIniEditor": one access sequence on one INI file.
class HALVENROW_EXPORT IniEditor : public HostComponent {
public:
    virtual void setIniFileName(const QString& path) = 0;
    // The value text, or defaultValue when the key is absent.
    virtual QString ProfileGetItem(const QString& section, const QString& key,
                                   const QString& defaultValue) = 0;
    virtual void ProfileSaveItem(const QString& section, const QString& key,
                                 const QString& value) = 0;
};

// A text file opened for reading. Each line is read when it is asked for.
class HALVENROW_EXPORT TextReader {
public:
    virtual ~TextReader() = default;
    // The next line without its line end; throws past the end of the file.
    virtual QString ReadLine() = 0;
    virtual bool AtEndOfStream() const = 0;
    virtual void Close() = 0;
};

// A text file being written. Nothing reaches the disk before Close, which replaces the file
// in one step and throws when it cannot.
class HALVENROW_EXPORT TextWriter {
public:
    virtual ~TextWriter() = default;
    // Writes the text and a CR LF.
    virtual void WriteLine(const QString& text) = 0;
    virtual void Close() = 0;
};

// "Scripting.FileSystemObject". Paths are the component's own form: the base directory followed
// by a relative part with backslashes.
class HALVENROW_EXPORT FileSystemObject : public HostComponent {
public:
    // True only for an existing file; a folder gives false.
    virtual bool FileExists(const QString& path) = 0;
    // Creates or empties the file (at Close). overwrite false and an existing file: throws.
    virtual std::unique_ptr<TextWriter> CreateTextFile(const QString& path, bool overwrite) = 0;
    // The names of every file directly in the folder; throws when the folder is missing.
    virtual QStringList GetFolderFileNames(const QString& path) = 0;
    // Throws when the file cannot be opened.
    virtual std::unique_ptr<TextReader> OpenTextFileForReading(const QString& path) = 0;
};

// "VKEventClass.clsVKEventClass": the notifications of a scannable bar.
class HALVENROW_EXPORT VKEventClass : public HostComponent {
public:
    virtual void VKInit(int16_t& kind, QString& items, QString& identifier) = 0;
    virtual void VKRemoveMe(QString& identifier) = 0;
    virtual void VKPressed(QString& identifier) = 0;
    virtual void VKShowScanner(QString& identifier) = 0;
    virtual void VKGoNext(QString& identifier) = 0;
};

// The identifier service: hands each scannable component the text the scanner passes back.
class HALVENROW_EXPORT IdentifierService : public HostComponent {
public:
    virtual QString identifierFor(QString& componentName) = 0;
};

// Implemented by ScannableHor and ScannableVer; called by the host's scanner.
class HALVENROW_EXPORT clsScannerEventClass {
public:
    virtual ~clsScannerEventClass() = default;
    virtual void SetColor(int32_t BgColor, int32_t FgColor, int16_t mode) = 0;
    virtual void Timer(int16_t ID, const QString& CLSID, int16_t nType) = 0;
    virtual void NextVK(const QString& CLSID) = 0;
    virtual void CloseVK() = 0;
    virtual void HideVK() = 0;
};

} // namespace halvenrow
