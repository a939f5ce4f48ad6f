#include "common/failure_notices.h"
#include "common/module_context.h"
#include "common/window.h"
#include "shell/ini_editor.h"

#include <halvenrow/component.h>
#include <halvenrow/host.h>
#include <halvenrow/prompts_api.h>
#include <halvenrow/publisher.h>
#include <halvenrow/scannable.h>

#include <benchmark/benchmark.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

#include <malloc.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <memory>
#include <optional>
#include <random>
#include <stdexcept>
#include <vector>

namespace halvenrow {
namespace {

// How the host's components fail at the moment; the storm changes it as it goes.
enum class Fault {
    None,
    NotRegistered,
    FactoryGivesNothing,
    FactoryThrows,
    MethodThrowsError,
    MethodThrowsForeign,
    MethodThrowsOdd
};
constexpr int kFaultCount = 7;

void failAs(Fault fault)
{
    switch (fault) {
    case Fault::MethodThrowsError:
        throw Error(QStringLiteral("the host failed"));
    case Fault::MethodThrowsForeign:
        throw std::runtime_error("the host broke");
    case Fault::MethodThrowsOdd:
        throw 7;
    default:
        break;
    }
}

class FaultySentence : public Sentence {
public:
    explicit FaultySentence(const Fault& fault)
        : m_fault(fault)
    {
    }
    void Communicate(QString& text, QVariant&) override
    {
        failAs(m_fault);
        benchmark::DoNotOptimize(text);
    }

private:
    const Fault& m_fault;
};

class FaultyVirtualKeyboard : public VKEventClass {
public:
    explicit FaultyVirtualKeyboard(const Fault& fault)
        : m_fault(fault)
    {
    }
    void VKInit(int16_t&, QString&, QString&) override { failAs(m_fault); }
    void VKRemoveMe(QString&) override { failAs(m_fault); }
    void VKPressed(QString&) override { failAs(m_fault); }
    void VKShowScanner(QString&) override { failAs(m_fault); }
    void VKGoNext(QString&) override { failAs(m_fault); }

private:
    const Fault& m_fault;
};

class FaultyIdentifierService : public IdentifierService {
public:
    explicit FaultyIdentifierService(const Fault& fault)
        : m_fault(fault)
    {
    }
    QString identifierFor(QString& componentName) override
    {
        failAs(m_fault);
        return QStringLiteral("id:") + componentName;
    }

private:
    const Fault& m_fault;
};

// The component's own INI component, failing as the host's replacement might.
class FaultyIni : public IniEditor {
public:
    explicit FaultyIni(const Fault& fault)
        : m_fault(fault)
    {
    }
    void setIniFileName(const QString& path) override
    {
        failAs(m_fault);
        m_own.setIniFileName(path);
    }
    QString ProfileGetItem(const QString& section, const QString& key,
                           const QString& defaultValue) override
    {
        failAs(m_fault);
        return m_own.ProfileGetItem(section, key, defaultValue);
    }
    void ProfileSaveItem(const QString& section, const QString& key, const QString& value) override
    {
        failAs(m_fault);
        m_own.ProfileSaveItem(section, key, value);
    }

private:
    const Fault& m_fault;
    IniEditorComponent m_own;
};

class DecliningPrompts : public HostPrompts {
public:
    bool answerYesNo(const QString&, const QString&) override { return false; }
    std::optional<int32_t> chooseColour() override { return std::nullopt; }
    void acknowledge(const QString&, const QString&) override {}
    std::optional<QString> editText(const QString&) override { return std::nullopt; }
};

const std::array<QString, 4> kComponentNames{kSentenceComponent, kIniComponent,
                                             kVirtualKeyboardComponent, kIdentifierServiceClsid};

const std::array<QString, 8> kCommands{
    QStringLiteral("Resize"),     QStringLiteral("End Tellarium"),
    QStringLiteral("Show Label"), QStringLiteral("Not Show Label"),
    QStringLiteral("Visible"),    QStringLiteral("Invisible"),
    QStringLiteral(""),           QStringLiteral("Frobnicate"),
};

struct StormKey {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
};

const std::array<StormKey, 10> kKeys{{
    {Qt::Key_F1, Qt::NoModifier},
    {Qt::Key_F2, Qt::NoModifier},
    {Qt::Key_F12, Qt::NoModifier},
    {Qt::Key_Space, Qt::NoModifier},
    {Qt::Key_Escape, Qt::NoModifier},
    {Qt::Key_L, Qt::ControlModifier},
    {Qt::Key_L, Qt::ControlModifier | Qt::ShiftModifier},
    {Qt::Key_C, Qt::ControlModifier},
    {Qt::Key_R, Qt::ControlModifier | Qt::ShiftModifier},
    {Qt::Key_Up, Qt::NoModifier},
}};

// Resident memory of the process in KiB, once the allocator gave back what it keeps free.
double residentKiB()
{
    malloc_trim(0);
    long pages = 0;
    long resident = 0;
    if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2) {
            resident = 0;
        }
        std::fclose(statm);
    }
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / 1024.0;
}

// A loaded component on a copy of the shipped sample, whose host components fail as the storm
// says, and the host's Activate and scannable objects.
class StormComponent {
public:
    StormComponent()
        : m_previousDirectory(QDir::currentPath())
    {
        const QDir sample(QStringLiteral(HALVENROW_SAMPLE_DIR));
        QDirIterator files(sample.path(), QDir::Files, QDirIterator::Subdirectories);
        while (files.hasNext()) {
            const QString from = files.next();
            const QString to = m_base.filePath(sample.relativeFilePath(from));
            QDir().mkpath(QFileInfo(to).absolutePath());
            m_ready = QFile::copy(from, to) && m_ready;
        }
        QFile settings(m_base.filePath(QStringLiteral("Halven.ini")));
        m_ready = settings.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
                  settings.write(
                      "[Config]\r\nActiveForm=DialogHorA\r\n[Parametrs]\r\nLabel=Yes\r\n") > 0 &&
                  m_ready;
        settings.close();
        m_ready = QDir::setCurrent(m_base.path()) && m_ready;
        m_module = std::make_unique<Module>();
        installHostPrompts(std::make_unique<DecliningPrompts>());
        for (const QString& name : kComponentNames) {
            setFault(name, Fault::None);
        }
    }

    ~StormComponent()
    {
        m_activate.reset();
        m_scannable.reset();
        m_module.reset();
        QDir::setCurrent(m_previousDirectory);
    }

    bool ready() const { return m_ready; }

    void setFault(const QString& name, Fault fault)
    {
        HostComponents& components = m_module->hostComponents();
        const std::size_t index = indexOf(name);
        m_faults.at(index) = fault;
        if (fault == Fault::NotRegistered) {
            components.unregisterFactory(name);
            return;
        }
        const Fault& current = m_faults.at(index);
        components.registerFactory(name, [name, &current]() -> std::unique_ptr<HostComponent> {
            if (current == Fault::FactoryGivesNothing) {
                return nullptr;
            }
            if (current == Fault::FactoryThrows) {
                throw std::runtime_error("no such component");
            }
            if (name == kSentenceComponent) {
                return std::make_unique<FaultySentence>(current);
            }
            if (name == kIniComponent) {
                return std::make_unique<FaultyIni>(current);
            }
            if (name == kVirtualKeyboardComponent) {
                return std::make_unique<FaultyVirtualKeyboard>(current);
            }
            return std::make_unique<FaultyIdentifierService>(current);
        });
    }

    // One random host call, key, click, change of a fault or dismissed notice. Returns false
    // when the call failed, as the host sees it.
    bool randomCall()
    {
        try {
            switch (any(11)) {
            case 0:
            case 1:
                activate().Configuration_Configure(kCommands.at(any(8)), {});
                break;
            case 2: {
                const QString& command = kCommands.at(any(8));
                dynamic_cast<Configuration&>(scannable()).Configuration_Configure(command, {});
                if (command == QLatin1String("End Tellarium")) {
                    m_scannable.reset();
                }
                break;
            }
            case 3:
                scannable().SetColor(static_cast<int32_t>(m_random()),
                                     static_cast<int32_t>(m_random()),
                                     static_cast<int16_t>(any(4) - 1));
                break;
            case 4:
                scannable().Timer(static_cast<int16_t>(any(13) - 1),
                                  m_module->context().state.HorComponentId,
                                  static_cast<int16_t>(any(4) - 1));
                break;
            case 5:
                if (any(10) == 0) {
                    scannable().CloseVK();
                    m_scannable.reset();
                } else {
                    scannable().NextVK(m_module->context().state.HorComponentId);
                }
                break;
            case 6:
                pressKey();
                break;
            case 7:
                clickButton();
                break;
            case 8:
                setFault(kComponentNames.at(any(4)),
                         any(3) == 0 ? Fault::None : static_cast<Fault>(any(kFaultCount)));
                break;
            case 9:
                dismissNotice();
                break;
            default:
                Publisher().Publish(QStringLiteral("Νερό"));
                break;
            }
        } catch (const Error&) {
            return false;
        }
        return true;
    }

    // Faults mended, the objects released, every window closed and every notice dismissed.
    void endRound()
    {
        for (const QString& name : kComponentNames) {
            setFault(name, Fault::None);
        }
        m_activate.reset();
        m_scannable.reset();
        ModuleContext& context = m_module->context();
        for (int pass = 0; pass < 3; ++pass) {
            for (Window* each : context.windows.windows()) {
                each->unload();
            }
        }
        for (const QString& kind : context.notices().openKinds()) {
            context.notices().dismiss(kind);
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

private:
    static std::size_t indexOf(const QString& name)
    {
        for (std::size_t i = 0; i < kComponentNames.size(); ++i) {
            if (kComponentNames.at(i) == name) {
                return i;
            }
        }
        return 0;
    }

    int any(int count) { return std::uniform_int_distribution<int>(0, count - 1)(m_random); }

    Configuration& activate()
    {
        if (m_activate == nullptr) {
            m_activate = createObject(QStringLiteral("Halvenrow.Activate"));
        }
        return dynamic_cast<Configuration&>(*m_activate);
    }

    Scannable& scannable()
    {
        if (m_scannable == nullptr) {
            m_scannable = createObject(QStringLiteral("Halvenrow.ScannableHor"));
        }
        return dynamic_cast<Scannable&>(*m_scannable);
    }

    // A key to a visible bar's focused control, or to the bar.
    void pressKey()
    {
        Window* bar = visibleWindow();
        if (bar == nullptr) {
            return;
        }
        QWidget* widget = bar->widget();
        QWidget* target = widget->focusWidget() != nullptr ? widget->focusWidget() : widget;
        const StormKey& key = kKeys.at(static_cast<std::size_t>(any(kKeys.size())));
        QTest::keyClick(target, key.key, key.modifiers);
    }

    void clickButton()
    {
        if (Window* bar = visibleWindow()) {
            if (auto* button = bar->widget()->findChild<QWidget*>(
                    QStringLiteral("itButton%1").arg(1 + any(10)))) {
                QTest::mouseClick(button, Qt::LeftButton);
            }
        }
    }

    Window* visibleWindow()
    {
        const QList<Window*> windows = m_module->context().windows.windows();
        QList<Window*> visible;
        for (Window* each : windows) {
            if (each->isVisible()) {
                visible.append(each);
            }
        }
        return visible.isEmpty() ? nullptr : visible.at(any(visible.size()));
    }

    void dismissNotice()
    {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (widget->objectName() == QLatin1String("FailureNotice") && widget->isVisible()) {
                if (auto* ok = widget->findChild<QAbstractButton*>()) {
                    QTest::mouseClick(ok, Qt::LeftButton);
                }
                return;
            }
        }
    }

    QString m_previousDirectory;
    QTemporaryDir m_base;
    bool m_ready = true;
    std::unique_ptr<Module> m_module;
    std::array<Fault, 4> m_faults{};
    std::unique_ptr<ComponentObject> m_activate;
    std::unique_ptr<ComponentObject> m_scannable;
    std::mt19937 m_random{20261224};
};

// Each iteration is one round of 10 000 random host calls, keys and clicks while the host's
// components fail and recover at random, ended by closing everything. The counters give the
// resident memory after the first and the last round and the growth between them, and the growth
// over the second half of the rounds: a leak grows it round after round, a flat component keeps
// it within the allocator's noise.
void BM_HostStormResidentMemory(benchmark::State& state)
{
    StormComponent component;
    if (!component.ready()) {
        state.SkipWithError("the sample could not be copied");
        return;
    }
    constexpr int kCallsPerRound = 10000;
    std::vector<double> resident;
    int64_t failed = 0;
    for (auto _ : state) {
        for (int call = 0; call < kCallsPerRound; ++call) {
            if (!component.randomCall()) {
                ++failed;
            }
            if (call % 50 == 0) {
                QApplication::processEvents();
            }
        }
        component.endRound();
        resident.push_back(residentKiB());
    }
    if (resident.empty()) {
        return;
    }
    const double middle = resident.at(resident.size() / 2);
    state.counters["rss_first_round_KiB"] = resident.front();
    state.counters["rss_last_round_KiB"] = resident.back();
    state.counters["rss_growth_KiB"] = resident.back() - resident.front();
    // Caches of Qt and of the allocator fill during the first rounds; a leak keeps growing.
    state.counters["rss_growth_second_half_KiB"] = resident.back() - middle;
    state.counters["failed_calls_per_round"] =
        static_cast<double>(failed) / static_cast<double>(resident.size());
}
BENCHMARK(BM_HostStormResidentMemory)->Iterations(20)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace halvenrow
