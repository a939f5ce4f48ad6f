#pragma once

#include <halvenrow/halvenrow_export.h>

#include <halvenrow/component.h>
#include <halvenrow/host.h>

namespace halvenrow {

inline const QString kActivateClsid = QStringLiteral("{9D9930BB-4372-4B8B-97DA-E64880BFEA6D}");

// What the host creates to start the bar for direct selection. Its creation opens the stored
// start-up choice; afterwards it takes the host's commands for the use-mode bar.
class HALVENROW_EXPORT Activate : public ComponentObject, public Configuration {
public:
    // The start-up sequence; a failing bar load is the failure of the creation.
    Activate();

    void Configuration_Configure(const QString& data, const QString& PubID) override;
};

} // namespace halvenrow
