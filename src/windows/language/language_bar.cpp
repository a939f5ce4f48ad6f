#include "language/language_bar.h"

#include "ids/window_names.h"
#include "lexicon/language_offer.h"
#include "lexicon/lexicon.h"
#include "module/component_paths.h"
#include "settings/settings.h"
#include "window/failure_notices.h"
#include "window/module_context.h"
#include "window/prompts.h"
#include "window/twip_placement.h"
#include "window/units.h"
#include "window/window_settings.h"

#include <halvenrow/error.h>

#include <QButtonGroup>
#include <QPushButton>
#include <QRadioButton>
#include <QWindow>

#include <optional>

namespace halvenrow {

namespace {

const QString kCaption = QStringLiteral("Korvane: Πίνακας Επιλογής Γλώσσας");
const QString kLexiconFile = QStringLiteral("\\Glossaria\\DBUL.MDB");
const QString kEmptyMessage = QStringLiteral("DataBase is Empty");

// Where the options stand, Opt1 … Opt14.
constexpr std::array<TwipRect, kLanguageOptions> kOptionRects{{
    {240, 1560, 1695, 495},
    {240, 2160, 1695, 495},
    {240, 2760, 1695, 495},
    {240, 3360, 1695, 495},
    {240, 3960, 1695, 495},
    {240, 4560, 1695, 495},
    {2520, 1560, 1575, 495},
    {2520, 2160, 1575, 495},
    {2520, 2760, 1575, 495},
    {2520, 3360, 1575, 495},
    {2520, 3960, 1575, 495},
    {2520, 4560, 1575, 495},
    {360, 5160, 1215, 495},
    {2760, 5160, 1215, 495},
}};

// The keyboard moves to the buttons after Opt8, before the rest of the options.
constexpr int kOptionsBeforeButtons = 8;

} // namespace

LanguageBar::LanguageBar(Orientation orientation)
    : Window(windowsOf(orientation).languageSelection.toString())
    , m_orientation(orientation)
{
}

QWidget* LanguageBar::createWidget()
{
    auto* window = new QWidget(nullptr, Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    window->setWindowTitle(kCaption);
    // One exclusive group: at most one option is marked, and none is until the carer marks one.
    m_group = new QButtonGroup(window);
    m_group->setExclusive(true);
    QList<QWidget*> tabOrder;
    for (int k = 1; k <= kLanguageOptions; ++k) {
        auto* option = new QRadioButton(window);
        option->setObjectName(QStringLiteral("Opt%1").arg(k));
        placeInTwips(*option, kOptionRects.at(static_cast<std::size_t>(k - 1)));
        m_group->addButton(option, k);
        m_options.at(static_cast<std::size_t>(k - 1)) = option;
        tabOrder << option;
    }
    auto* ok = makeCaptionedControl<QPushButton>(window, "OK", QStringLiteral("&OK"),
                                                 {3000, 120, 1215, 495});
    auto* cancel = makeCaptionedControl<QPushButton>(window, "Cancel", QStringLiteral("&Cancel"),
                                                     {3000, 720, 1215, 495});
    tabOrder.insert(kOptionsBeforeButtons, ok);
    tabOrder.insert(kOptionsBeforeButtons + 1, cancel);
    for (qsizetype i = 1; i < tabOrder.size(); ++i) {
        QWidget::setTabOrder(tabOrder.at(i - 1), tabOrder.at(i));
    }
    connect(ok, &QPushButton::clicked, this,
            [this] { runHandler(QStringLiteral("language"), [this] { this->ok(); }); });
    connect(cancel, &QPushButton::clicked, this,
            [this] { runHandler(QStringLiteral("language"), [this] { this->cancel(); }); });
    return window;
}

void LanguageBar::onLoad()
{
    // Here, not in createWidget: only the native window knows the frame the inner size adds to.
    setDesignClientSize(4335, 5280);
    placeInnerArea();
    fillOptions();
}

void LanguageBar::onSizeChanged()
{
    // A window manager may tell the frame only once it has framed the shown window: the inner
    // area keeps its designed place, not the frame.
    if (widget()->windowHandle()->frameMargins() != m_placedWithMargins) {
        placeInnerArea();
    }
}

void LanguageBar::placeInnerArea()
{
    // The window's own Left and Top are its frame's.
    m_placedWithMargins = widget()->windowHandle()->frameMargins();
    setLeft(4560 - pixelsToTwipsX(m_placedWithMargins.left()));
    setTop(2415 - pixelsToTwipsY(m_placedWithMargins.top()));
}

void LanguageBar::onUnload()
{
    m_options.fill(nullptr);
    m_group = nullptr;
}

void LanguageBar::fillOptions()
{
    LangIDs.fill(QString());
    QList<OfferedLanguage> offered;
    try {
        offered =
            offeredLanguages(readLanguages(nativePath(moduleState().BaseDirectory + kLexiconFile)));
    } catch (const Error& error) {
        // A lexicon that cannot be read is not an empty one: the carer is told which file is
        // wrong and how, and the window opens without options, so Cancel still leads back.
        for (QRadioButton* option : m_options) {
            option->hide();
        }
        prompts().showMessage(error.message(), kCaption, MessageIcon::Warning);
        return;
    }
    for (qsizetype i = 0; i < offered.size(); ++i) {
        m_options.at(static_cast<std::size_t>(i))->setText(offered.at(i).caption);
        LangIDs.at(static_cast<std::size_t>(i + 1)) = offered.at(i).id;
    }
    if (!offered.isEmpty()) {
        moduleState().VisLangID = offered.first().visLangId;
    }
    for (qsizetype i = offered.size(); i < kLanguageOptions; ++i) {
        m_options.at(static_cast<std::size_t>(i))->hide();
    }
    if (offered.isEmpty()) {
        prompts().showMessage(kEmptyMessage, QString(), MessageIcon::None);
    }
}

void LanguageBar::ok()
{
    // Without a marked option the language stored at load stays.
    const int k = m_group->checkedId();
    if (k >= 1 && k <= kLanguageOptions) {
        if (const std::optional<int16_t> id = parseInt16(LangIDs.at(static_cast<std::size_t>(k)))) {
            moduleState().VisLangID = *id;
        }
    }
    // The choice is kept even when the picture-selection window cannot open: this window then
    // stays, so the carer can cancel.
    giveWayTo(windowsOf(m_orientation).pictureSelection);
}

void LanguageBar::cancel()
{
    unload();
    // Nothing is saved: giving up the language gives up the construction.
    if (Window* construction =
            windowRegistry().existing(windowsOf(m_orientation).constructionBar)) {
        construction->unload();
    }
    ReturnToBarMode(m_orientation);
}

} // namespace halvenrow
