#pragma once

#include <halvenrow/host.h>

#include <QString>

namespace halvenrow {

// The component's own "IniEditor.clsIniEditor", for hosts that offer none: every call reads
// the file afresh and a save replaces it in one step, so the host may change the file between
// calls and a failed save leaves it whole.
class IniEditorComponent : public IniEditor {
public:
    // A path in the component's form (base directory + "\Halven.ini").
    void setIniFileName(const QString& path) override;
    // A missing file, or one that cannot be read, gives defaultValue.
    QString ProfileGetItem(const QString& section, const QString& key,
                           const QString& defaultValue) override;
    // A missing file is created; one that cannot be read fails and is left as it is.
    void ProfileSaveItem(const QString& section, const QString& key, const QString& value) override;

private:
    QString nativeFileName() const;

    QString m_fileName;
};

} // namespace halvenrow
