#include "config_form.h"

#include "ids/window_names.h"
#include "settings/settings.h"
#include "window/failure_notices.h"
#include "window/module_context.h"
#include "window/twip_placement.h"
#include "window/units.h"
#include "window/window_settings.h"

#include <halvenrow/host.h>

#include <QPushButton>
#include <QRadioButton>

namespace halvenrow {

namespace {

const QString kSection = QStringLiteral("ConfigFormSize");

} // namespace

ConfigForm::ConfigForm()
    : Window(kConfigFormWindow.toString())
{
}

QWidget* ConfigForm::createWidget()
{
    auto* window = new QWidget(nullptr, Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    window->setWindowTitle(QStringLiteral("Korvane: Επιλογή Διαλόγου"));
    // Created in tab-index order.
    auto* run = makeCaptionedControl<QPushButton>(window, "CmdRun", QStringLiteral("&Εκτέλεση"),
                                                  {960, 360, 1935, 495});
    auto* exit = makeCaptionedControl<QPushButton>(window, "CmdExit", QStringLiteral("&Έξοδος"),
                                                   {1680, 3120, 1215, 495});
    m_optVer = makeCaptionedControl<QRadioButton>(window, "OptVer", QStringLiteral("&Κάθετα"),
                                                  {960, 1680, 1215, 495});
    m_optHor = makeCaptionedControl<QRadioButton>(window, "OptHor", QStringLiteral("&Οριζόντια"),
                                                  {960, 1080, 1215, 495});
    m_optNot = makeCaptionedControl<QRadioButton>(window, "OptNot", QStringLiteral("Καν&ένα"),
                                                  {960, 2280, 1215, 495});
    m_optNot->setChecked(true);
    // The options are one tab stop, the chosen one. Qt keeps it so once an option has had the
    // focus; until then Tab would stop at the first option created.
    for (QRadioButton* other : {m_optVer, m_optHor}) {
        other->setFocusPolicy(Qt::FocusPolicy(other->focusPolicy() & ~Qt::TabFocus));
    }
    QWidget::setTabOrder(run, exit);
    QWidget::setTabOrder(exit, m_optVer);
    QWidget::setTabOrder(m_optVer, m_optHor);
    QWidget::setTabOrder(m_optHor, m_optNot);
    connect(run, &QPushButton::clicked, this,
            [this] { runHandler(QStringLiteral("run"), [this] { this->run(); }); });
    connect(exit, &QPushButton::clicked, this, [this] { unload(); });
    return window;
}

void ConfigForm::onLoad()
{
    // Here, not in createWidget: only the native window knows the frame the inner size adds to.
    setDesignClientSize(3630, 3810);
    EnsureOwnSettingsFile();
    LoadWindowGeometry(*this, kSection);
}

void ConfigForm::onUnload()
{
    // The close box and Exit reach this from inside a Qt event; a failed save must not travel
    // through it, and the form closes all the same.
    runHandler(QStringLiteral("close"), [this] { SaveWindowGeometry(*this, kSection); });
}

void ConfigForm::run()
{
    ModuleState& state = moduleState();
    QString choice = QStringLiteral("Not");
    if (m_optHor->isChecked()) {
        choice = windowsOf(Orientation::Horizontal).useModeBar.toString();
    } else if (m_optVer->isChecked()) {
        choice = windowsOf(Orientation::Vertical).useModeBar.toString();
    }
    if (choice != QLatin1String("Not")) {
        state.CurrentBar = choice;
        windowRegistry().get(choice).show();
    }
    const std::unique_ptr<IniEditor> ini = hostComponents().create<IniEditor>(kIniComponent);
    ini->setIniFileName(basePath(kOwnSettingsFile));
    if (fileExists(basePath(kOwnSettingsFile))) {
        // A choice that cannot be stored is told, and the form closes all the same: the bar is
        // up, as it is when there is no settings file to store the choice in.
        runHandler(QStringLiteral("run"), [&ini, &choice] {
            ini->ProfileSaveItem(kStartupChoiceSection, kStartupChoiceKey, choice);
        });
    }
    unload();
}

} // namespace halvenrow
