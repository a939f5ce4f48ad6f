#pragma once

#include "window/module_context.h"

#include <halvenrow/component.h>

#include <gtest/gtest.h>

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

namespace halvenrow::testing {

// A freshly loaded component with its own temporary base directory, which is also the process's
// current directory while the test runs.
class ModuleTest : public ::testing::Test {
protected:
    ModuleTest();
    ~ModuleTest() override;

    QString base() const { return m_base.path(); }
    // The base directory followed by a relative part with backslashes, as the component forms it.
    QString componentPath(const QString& relative) const { return base() + relative; }
    // A native path below the base directory ("Dialog Sets/Halven/a.set").
    QString nativeFile(const QString& relative) const;

    void writeFile(const QString& relative, const QByteArray& content) const;
    QByteArray readFile(const QString& relative) const;
    bool fileExists(const QString& relative) const;
    // Lines encoded in Windows-1253, each ending with CR LF.
    void writeLines(const QString& relative, const QStringList& lines) const;

    Module& module() { return *m_module; }
    ModuleContext& context() { return moduleContext(); }
    ModuleState& state() { return moduleContext().state; }

private:
    QTemporaryDir m_base;
    QString m_previousDirectory;
    std::unique_ptr<Module> m_module;
};

} // namespace halvenrow::testing
