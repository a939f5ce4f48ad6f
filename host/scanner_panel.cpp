/*
 * Builds the form and moves values both ways between its controls and a ScannerSettings copy.
 * Pointers to members pair each number box with its field, so display() can fill the boxes and
 * report() can read them back in a loop. Any change by the carer runs report(), which emits the
 * whole settings and not just the changed value. The m_showing flag keeps the two directions
 * apart: while display() fills the controls, report() does nothing.
 */
#include "scanner_panel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QPixmap>
#include <QPushButton>
#include <QSpinBox>

#include <utility>

namespace halvenrow::host {

namespace {

// The macro only marks the names for translation; colourChoice() translates them with tr() when
// the panel is built, so the context written here must stay that of the class. A colour from the
// settings selects an entry only when it equals it exactly.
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

// The number rows after the interval and the colours, in the panel's order.
struct NumberRow {
    // Becomes the object name of the box, so it must match the key in the settings file.
    const char* key;
    const char* label;
    // Which field the row edits, as a pointer to member, so that one loop can serve every row.
    int ScannerSettings::*value;
    SettingRange range;
    int step;
    bool milliseconds;
    // Shown instead of the lowest value, when that turns the setting off.
    const char* lowestText;
};

// A new whole-number setting needs an entry here to get a row, and one in the settings store's own
// table to be loaded and saved. The dwell time has a text for its lowest value: at 0 the box reads
// "Off", while its value() is still 0 and is reported as such.
constexpr NumberRow kTiming[] = {
    {"FirstItemDelay", QT_TRANSLATE_NOOP("halvenrow::host::ScannerPanel", "First item delay"),
     &ScannerSettings::firstItemDelayMs, kTimeRange, 100, true, nullptr},
    {"ScanRounds", QT_TRANSLATE_NOOP("halvenrow::host::ScannerPanel", "Scan rounds"),
     &ScannerSettings::scanRounds, kRoundsRange, 1, false, nullptr},
    {"AcceptanceTime", QT_TRANSLATE_NOOP("halvenrow::host::ScannerPanel", "Acceptance time"),
     &ScannerSettings::acceptanceTimeMs, kTimeRange, 50, true, nullptr},
    {"PostSelectionPause",
     QT_TRANSLATE_NOOP("halvenrow::host::ScannerPanel", "Post-selection pause"),
     &ScannerSettings::postSelectionPauseMs, kTimeRange, 50, true, nullptr},
    {"DwellTime", QT_TRANSLATE_NOOP("halvenrow::host::ScannerPanel", "Dwell time"),
     &ScannerSettings::dwellTimeMs, kTimeRange, 100, true,
     QT_TRANSLATE_NOOP("halvenrow::host::ScannerPanel", "Off")},
    {"CalibrationTrials", QT_TRANSLATE_NOOP("halvenrow::host::ScannerPanel", "Calibration trials"),
     &ScannerSettings::calibrationTrials, kCalibrationTrialsRange, 1, false, nullptr},
};

QIcon swatch(const QColor& colour)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(colour);
    return QIcon(pixmap);
}

QSpinBox* numberBox(QWidget* parent, const QString& key, SettingRange range, int step,
                    bool milliseconds)
{
    auto* box = new QSpinBox(parent);
    box->setObjectName(key);
    // A spin box silently pulls a value set from outside into its range. The range must therefore
    // be the one that loading clamps to: with a narrower one, changing any other row would report
    // the pulled-in number as if the carer had chosen it.
    box->setRange(range.lowest, range.highest);
    box->setSingleStep(step);
    if (milliseconds) {
        box->setSuffix(QStringLiteral(" ms"));
    }
    // Typed digits apply at Enter or when the carer leaves the box, not one by one: "1500" would
    // otherwise pass through 150, which is below the interval's range, and be stored as it went.
    box->setKeyboardTracking(false);
    return box;
}

} // namespace

// The settings are kept whole, not only the fields that have a control, so that the scanning mode,
// which has no row here, passes through report() unchanged.
ScannerPanel::ScannerPanel(const ScannerSettings& settings)
    : QWidget(nullptr, Qt::Tool)
    , m_settings(settings)
{
    setObjectName(QStringLiteral("ScannerPanel"));
    setWindowTitle(tr("Scanner"));
    // Closing the window destroys it, so it must be created with new, and whoever holds it needs a
    // pointer that notices, such as the scanner's QPointer.
    setAttribute(Qt::WA_DeleteOnClose);
    // The person's keys stay with the bar; the carer clicks into the panel.
    setAttribute(Qt::WA_ShowWithoutActivating);

    auto* layout = new QFormLayout(this);
    QSpinBox* interval = numberBox(this, QStringLiteral("ScanInterval"), kIntervalRange, 100, true);
    // The interval is made apart from the table because the colours and the cues stand between it
    // and the other numbers. Joining m_numbers makes display() and report() treat it like the
    // rest.
    m_numbers.emplace_back(&ScannerSettings::intervalMs, interval);
    layout->addRow(tr("Step interval"), interval);
    m_background = colourChoice(QStringLiteral("BackColor"), settings.background);
    layout->addRow(tr("Rest colour"), m_background);
    m_highlight = colourChoice(QStringLiteral("HighlightColor"), settings.highlight);
    layout->addRow(tr("Highlight colour"), m_highlight);
    m_auditoryCues = new QCheckBox(this);
    m_auditoryCues->setObjectName(QStringLiteral("AuditoryCues"));
    // As wide as its box: a click beside the box in a wide row would toggle nothing.
    m_auditoryCues->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    layout->addRow(tr("Auditory cues"), m_auditoryCues);
    for (const NumberRow& row : kTiming) {
        QSpinBox* box =
            numberBox(this, QLatin1String(row.key), row.range, row.step, row.milliseconds);
        if (row.lowestText != nullptr) {
            box->setSpecialValueText(tr(row.lowestText));
        }
        m_numbers.emplace_back(row.value, box);
        layout->addRow(tr(row.label), box);
    }
    auto* calibrate = new QPushButton(tr("Calibrate the interval…"), this);
    calibrate->setObjectName(QStringLiteral("Calibrate"));
    layout->addRow(calibrate);

    // The controls get their values before anything is connected, so opening the panel reports no
    // change.
    display(settings);
    for (const auto& [value, box] : m_numbers) {
        connect(box, &QSpinBox::valueChanged, this, &ScannerPanel::report);
    }
    connect(m_background, &QComboBox::currentIndexChanged, this, &ScannerPanel::report);
    connect(m_highlight, &QComboBox::currentIndexChanged, this, &ScannerPanel::report);
    connect(m_auditoryCues, &QCheckBox::toggled, this, &ScannerPanel::report);
    connect(calibrate, &QPushButton::clicked, this, &ScannerPanel::calibrationRequested);
}

// Each entry carries its QColor as item data, which is what display() searches for and report()
// reads back; the visible name is never interpreted.
QComboBox* ScannerPanel::colourChoice(const QString& key, const QColor& selected)
{
    auto* choice = new QComboBox(this);
    choice->setObjectName(key);
    // Wide enough for the longest colour's name in either language.
    choice->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    for (const auto& [name, colour] : kColours) {
        choice->addItem(swatch(colour), tr(name), colour);
    }
    // Without an entry of its own, a colour outside the list could not be selected, and the next
    // report would replace it with whichever entry was showing. For example, red 0x30, green 0x30,
    // blue 0x31 is added under the name "#303031".
    if (choice->findData(selected) < 0) {
        choice->addItem(swatch(selected), selected.name(), selected); // set in the settings file
    }
    return choice;
}

// The copy is replaced along with the display, since the next report starts from it for whatever
// has no control.
void ScannerPanel::setSettings(const ScannerSettings& settings)
{
    m_settings = settings;
    display(settings);
}

void ScannerPanel::display(const ScannerSettings& settings)
{
    // Each setter below can emit a change signal at once, while later controls still hold old
    // values. Going from interval 1200 and 1 round to 900 and 3, the interval box would otherwise
    // report 900 with 1 round, a mixture nobody chose.
    m_showing = true;
    for (const auto& [value, box] : m_numbers) {
        box->setValue(settings.*value);
    }
    for (const auto& [choice, colour] : {std::pair(m_background, settings.background),
                                         std::pair(m_highlight, settings.highlight)}) {
        const int index = choice->findData(colour);
        if (index >= 0) {
            choice->setCurrentIndex(index);
        }
    }
    m_auditoryCues->setChecked(settings.auditoryCues);
    m_showing = false;
}

// Serves every control's change signal; Qt drops the signal's argument, so it does not learn which
// control changed and reads them all.
void ScannerPanel::report()
{
    if (m_showing) {
        return;
    }
    for (const auto& [value, box] : m_numbers) {
        m_settings.*value = box->value();
    }
    m_settings.background = m_background->currentData().value<QColor>();
    m_settings.highlight = m_highlight->currentData().value<QColor>();
    m_settings.auditoryCues = m_auditoryCues->isChecked();
    emit settingsChanged(m_settings);
}

} // namespace halvenrow::host
