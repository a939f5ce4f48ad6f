/*
 * Builds a tool window whose spin box and two colour lists edit the panel's own copy of the
 * scanner settings. The constructor fills the controls from the settings it is given; after that,
 * a change in one of them runs report, which reads all three back into the copy and emits the
 * whole struct. Fields without a control, such as directedScanning, pass through unchanged.
 */
#include "scanner_panel.h"

#include <QComboBox>
#include <QFormLayout>
#include <QPixmap>
#include <QSpinBox>

#include <utility>

namespace halvenrow::host {

namespace {

// The names are only marked for translation here and looked up by tr in colourChoice, so the
// context string has to match the class's qualified name.
const std::pair<const char*, QColor> kColours[] = {
    {QT_TRANSLATE_NOOP("halvenrow::host::ScannerPanel", "Black"), QColor(0x00, 0x00, 0x00)},
    {QT_TRANSLATE_NOOP("halvenrow::host::ScannerPanel", "Dark grey"), QColor(0x30, 0x30, 0x30)},
    {QT_TRANSLATE_NOOP("halvenrow::host::ScannerPanel", "White"), QColor(0xff, 0xff, 0xff)},
    {QT_TRANSLATE_NOOP("halvenrow::host::ScannerPanel", "Yellow"), QColor(0xff, 0xd8, 0x00)},
    {QT_TRANSLATE_NOOP("halvenrow::host::ScannerPanel", "Orange"), QColor(0xff, 0x80, 0x00)},
    {QT_TRANSLATE_NOOP("halvenrow::host::ScannerPanel", "Red"), QColor(0xe0, 0x10, 0x10)},
    {QT_TRANSLATE_NOOP("halvenrow::host::ScannerPanel", "Green"), QColor(0x10, 0xb0, 0x30)},
    {QT_TRANSLATE_NOOP("halvenrow::host::ScannerPanel", "Blue"), QColor(0x10, 0x40, 0xe0)},
};

QIcon swatch(const QColor& colour)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(colour);
    return QIcon(pixmap);
}

} // namespace

ScannerPanel::ScannerPanel(const ScannerSettings& settings)
    : QWidget(nullptr, Qt::Tool)
    , m_settings(settings)
{
    setObjectName(QStringLiteral("ScannerPanel"));
    setWindowTitle(tr("Scanner"));
    // Closing the window deletes the panel, so it has to be created with new and not used after it
    // is closed.
    setAttribute(Qt::WA_DeleteOnClose);
    // The person's keys stay with the bar; the carer clicks into the panel.
    setAttribute(Qt::WA_ShowWithoutActivating);

    m_interval = new QSpinBox(this);
    m_interval->setRange(200, 10000);
    m_interval->setSingleStep(100);
    m_interval->setSuffix(QStringLiteral(" ms"));
    // The range has to be set first: a spin box clamps to 99 by default, so 1200 would be cut.
    // With the range in place, 15000 shows as 10000, and the next report sends that.
    m_interval->setValue(settings.intervalMs);
    m_background = colourChoice(settings.background);
    m_highlight = colourChoice(settings.highlight);

    auto* layout = new QFormLayout(this);
    layout->addRow(tr("Step interval"), m_interval);
    layout->addRow(tr("Rest colour"), m_background);
    layout->addRow(tr("Highlight colour"), m_highlight);

    // Connected only after the start values are in, so filling the controls emits no
    // settingsChanged.
    connect(m_interval, &QSpinBox::valueChanged, this, &ScannerPanel::report);
    connect(m_background, &QComboBox::currentIndexChanged, this, &ScannerPanel::report);
    connect(m_highlight, &QComboBox::currentIndexChanged, this, &ScannerPanel::report);
}

QComboBox* ScannerPanel::colourChoice(const QColor& selected)
{
    auto* choice = new QComboBox(this);
    for (const auto& [name, colour] : kColours) {
        choice->addItem(swatch(colour), tr(name), colour);
    }
    int index = choice->findData(selected);
    // A colour outside the table gets an entry of its own, so opening the panel does not change
    // it: 0x12, 0x34, 0x56 becomes a ninth entry, index 8, named #123456.
    if (index < 0) {
        choice->addItem(swatch(selected), selected.name(), selected); // set in the settings file
        index = choice->count() - 1;
    }
    choice->setCurrentIndex(index);
    return choice;
}

void ScannerPanel::report()
{
    m_settings.intervalMs = m_interval->value();
    m_settings.background = m_background->currentData().value<QColor>();
    m_settings.highlight = m_highlight->currentData().value<QColor>();
    emit settingsChanged(m_settings);
}

} // namespace halvenrow::host
