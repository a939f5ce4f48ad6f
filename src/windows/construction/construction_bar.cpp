#include "construction/construction_bar.h"

#include "bar/bar_layout.h"
#include "bar/bar_layout_apply.h"
#include "construction/editor.h"
#include "construction/picture_source.h"
#include "controls/it_button.h"
#include "controls/picture_reader.h"
#include "dialogset/dialog_set.h"
#include "dialogset/dialog_set_save.h"
#include "ids/window_names.h"
#include "module/component_paths.h"
#include "settings/settings.h"
#include "window/failure_notices.h"
#include "window/module_context.h"
#include "window/prompts.h"
#include "window/window_settings.h"

#include <halvenrow/error.h>

#include <QPointer>
#include <QSize>
#include <QStringList>

#include <atomic>
#include <optional>

namespace halvenrow {

namespace {

// What the horizontal and vertical construction bars differ in.
struct ConstructionBarTraits {
    BarDesign design;
    // Whether a drop on a button takes the concept of the picture-selection window.
    bool takesDroppedPictures;
};

constexpr ConstructionBarTraits kHorizontal{
    {Orientation::Horizontal, u"Korvane: Πινακάς Επίγουσας Ανάγκης", 9120, 1815}, false};
constexpr ConstructionBarTraits kVertical{
    {Orientation::Vertical, u"Korvane: Πίνακας Διαλόγου", 2565, 8550}, true};

const ConstructionBarTraits& traitsOf(Orientation orientation)
{
    return forOrientation(orientation, kHorizontal, kVertical);
}

const QString kPictureNotLoaded = QStringLiteral("The picture file can't be loaded.");

QString losingCharactersMessage(const QList<int>& buttons)
{
    QStringList numbers;
    for (const int k : buttons) {
        numbers << QString::number(k);
    }
    const QString which = buttons.size() == 1 ? QStringLiteral("Το κείμενο του κουμπιού %1 έχει")
                                              : QStringLiteral("Τα κείμενα των κουμπιών %1 έχουν");
    return which.arg(numbers.join(QStringLiteral(", "))) +
           QStringLiteral(" χαρακτήρες που δεν μπορούν να αποθηκευτούν· θα γραφτούν ως «?».");
}

QString saveFailedMessage(const Error& error)
{
    return QStringLiteral("Η αποθήκευση δεν ολοκληρώθηκε.\n") + error.message();
}

// Whether the picture decodes whole, at no more than the size of the button it is for. A button
// reads only the header when it is given a picture and decodes it later, in the background,
// where damaged pixels go untold; a drop is one picture and the carer's own act, so it waits.
bool decodesWhole(const QString& componentPath, QSize button)
{
    const QString file = nativePath(componentPath);
    const std::optional<PictureHeader> header = readPictureHeader(file);
    if (!header) {
        return false;
    }
    QSize size = header->size;
    if (size.width() > button.width() || size.height() > button.height()) {
        size.scale(button.expandedTo({1, 1}), Qt::KeepAspectRatio);
    }
    const std::atomic<bool> notCancelled{false};
    return !decodePicture(file, size.expandedTo({1, 1}), notCancelled).isNull();
}

} // namespace

ConstructionBar::ConstructionBar(Orientation orientation)
    : BarWindow(traitsOf(orientation).design, windowsOf(orientation).constructionBar,
                kDialogSetParts)
    , m_takesDroppedPictures(traitsOf(orientation).takesDroppedPictures)
{
}

BarButtons ConstructionBar::createControls(QWidget* window)
{
    m_controls = BarControls::create(window);
    for (std::size_t i = 0; i < m_controls.buttons.size(); ++i) {
        const int k = static_cast<int>(i) + 1;
        itButton* button = m_controls.buttons.at(i);
        connect(button, &itButton::clicked, this,
                [this, k] { runHandler(QStringLiteral("edit"), [this, k] { editText(k); }); });
        connect(button, &itButton::rightClicked, this, [this, k] {
            runHandler(QStringLiteral("colour"), [this, k] { chooseColour(k); });
        });
        if (m_takesDroppedPictures) {
            connect(button, &itButton::dropped, this, [this, k] {
                runHandler(QStringLiteral("drop"), [this, k] { takeDroppedPicture(k); });
            });
        } else {
            button->setAcceptDrops(false);
        }
    }
    return m_controls.buttons;
}

std::vector<BarWindow::KeyCommand> ConstructionBar::keyCommands()
{
    return {
        // No question: what was not saved is lost.
        {vk::R, kCtrlShift, [this] { giveWayToResizeWindow(); }},
        {vk::C, shift::Ctrl, [this] { endConstruction(); }},
    };
}

void ConstructionBar::onLoad()
{
    loadStoredRectangle();
    ButSum = 10;
    applyBarGeometry(layoutBar(orientation(), Width(), Height(), ButSum), m_controls.frames,
                     m_controls.buttons);
    m_pictureDropped.fill(false);
    MyOpen();
}

void ConstructionBar::setOpened(const QString& setPath)
{
    HalvenFile = setPath;
}

bool ConstructionBar::MySave()
{
    load();
    if (!namesASet(HalvenFile)) {
        return true;
    }
    DialogSetContent content;
    const std::array<QString, 11>& savePaths = moduleState().ButtonSavePaths;
    for (std::size_t i = 0; i < m_controls.buttons.size(); ++i) {
        content.texts.at(i) = m_controls.buttons.at(i)->Text();
        content.colours.at(i) = m_controls.buttons.at(i)->faceColour();
        if (m_pictureDropped.at(i)) {
            content.pictures.at(i) = savePaths.at(i + 1);
        }
    }
    const QList<int> losing = buttonsLosingCharacters(content.texts);
    if (!losing.isEmpty()) {
        prompts().showMessage(losingCharactersMessage(losing), kConstructionTitle,
                              MessageIcon::Warning);
    }
    try {
        saveDialogSet(HalvenFile, content);
    } catch (const Error& error) {
        prompts().showMessage(saveFailedMessage(error), kConstructionTitle, MessageIcon::Critical);
        return false;
    }
    return true;
}

void ConstructionBar::editText(int k)
{
    auto& editor = windowRegistry().get<Editor>(kEditorWindow);
    // The modal editor runs events: the window may have closed by the time it returns.
    const QPointer<itButton> target = button(k);
    // The button's own text to start from: mending one letter needs no retyping.
    editor.showModal(target->Text());
    if (editor.test && target != nullptr && isLoaded()) {
        target->setText(editor.mytext);
    }
}

void ConstructionBar::chooseColour(int k)
{
    const QPointer<itButton> target = button(k);
    const std::optional<int32_t> colour = prompts().chooseColour();
    // Black counts as no choice.
    if (colour && *colour != 0 && target != nullptr && isLoaded()) {
        target->setFaceColour(*colour);
    }
}

void ConstructionBar::takeDroppedPicture(int k)
{
    // Whatever was dropped, the concept is the one chosen last in the picture-selection window.
    const auto& source =
        windowRegistry().get<PictureSource>(windowsOf(orientation()).pictureSelection);
    const QString picPath = source.PicPath();
    const QString savePath = source.SavePath();
    itButton* target = button(k);
    const bool pictureSet = target->setPicture(picPath) && decodesWhole(picPath, target->size());
    moduleState().ButtonSavePaths.at(static_cast<std::size_t>(k)) = savePath;
    // Only a picture the button shows is worth keeping in the set file.
    m_pictureDropped.at(static_cast<std::size_t>(k - 1)) = pictureSet && !savePath.isEmpty();
    if (!pictureSet) {
        prompts().showMessage(kPictureNotLoaded, QString(), MessageIcon::None);
    }
}

void ConstructionBar::endConstruction()
{
    // After a failed save the window stays open with its changes, so the carer can try again.
    if (askSaveQuestion() == SaveAnswer::Yes && !MySave()) {
        return;
    }
    unload();
    ReturnToBarMode(orientation());
}

} // namespace halvenrow
