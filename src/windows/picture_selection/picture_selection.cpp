#include "picture_selection/picture_selection.h"

#include "construction/construction_bar.h"
#include "controls/it_button.h"
#include "ids/window_names.h"
#include "labels/font_fit.h"
#include "module/component_paths.h"
#include "settings/settings.h"
#include "units/twip_rect.h"
#include "window/failure_notices.h"
#include "window/module_context.h"
#include "window/prompts.h"
#include "window/twip_placement.h"
#include "window/window_settings.h"

#include <halvenrow/error.h>

#include <QApplication>
#include <QDrag>
#include <QFont>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextDocument>

namespace halvenrow {

namespace {

const QString kLexiconFolder = QStringLiteral("\\Glossaria\\");
const QString kLexiconFile = QStringLiteral("\\Glossaria\\DBUL.MDB");

// The instruction texts, their lines separated and ended by CR LF.
const QString kChooseInstructions =
    QStringLiteral("1. Με τα βελάκια ή με το \r\nποντίκι επιλέξτε την \r\nέννοια που θέλετε.\r\n");
const QString kDragInstructions =
    QStringLiteral("2. Σύρατε με το ποντίκι \r\n(με πατημένο το \r\nαριστερό πλήκτρο) και "
                   "\r\nτοποθετήστε τη λέξη στη \r\nθέση που επιθυμείτε.\r\n");
const QString kColourInstructions =
    QStringLiteral("Δείχνοντας το σύμβολο που επιθυμείτε στον πίνακα επιλογής, πατίστε δεξί "
                   "πλήκτρο και επιλέξετε χρώμα\r\n");

template <class Control> Control* place(Control* control, const char* name, const TwipRect& rect)
{
    control->setObjectName(QLatin1String(name));
    placeInTwips(*control, rect);
    return control;
}

// A picture button holds its place in twips itself; placed by pixels it would report none.
itButton* placeButton(itButton* button, const char* name, const TwipRect& rect)
{
    button->setObjectName(QLatin1String(name));
    button->setWidth(rect.width);
    button->setHeight(rect.height);
    button->setLeft(rect.left);
    button->setTop(rect.top);
    return button;
}

// The window's font as designed. MS Sans Serif is rarely installed here; the style hint lets
// fontconfig pick a sans-serif face that has the Greek glyphs.
QFont designFont()
{
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPointSizeF(8.25);
    font.setStyleHint(QFont::SansSerif);
    return font;
}

// The instructions are made no smaller than this to fit their box.
constexpr qreal kSmallestInstructionPointSize = 6.0;

QPlainTextEdit* instructions(QWidget* parent, const char* name, const QString& text,
                             const TwipRect& rect)
{
    auto* box = place(new QPlainTextEdit(parent), name, rect);
    // Shown as stored: CR LF pairs separate the lines.
    const QString shown = QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    // The instructions are there to be read at a glance, not scrolled: in a face wider than the
    // designed one the text is made smaller until it shows whole.
    const qreal margin = box->document()->documentMargin();
    const QRect inner = box->contentsRect();
    const FittedFont fitted = fitWrappedText(
        shown, designFont(), QSizeF(inner.width() - 2 * margin, inner.height() - 2 * margin),
        kSmallestInstructionPointSize);
    box->setFont(fitted.font);
    if (fitted.whole) {
        // Only the empty line after the last line break lies beyond the box.
        box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    }
    box->setReadOnly(true);
    box->setPlainText(shown);
    box->setFocusPolicy(Qt::NoFocus);
    return box;
}

} // namespace

PictureSelection::PictureSelection(Orientation orientation)
    : Window(windowsOf(orientation).pictureSelection.toString())
    , m_orientation(orientation)
{
}

QWidget* PictureSelection::createWidget()
{
    auto* window = new QWidget(nullptr, Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                                            Qt::CustomizeWindowHint);
    window->setWindowTitle(QStringLiteral("Korvane: Επεξεργασία Πινάκων Επιλογής Εννοιών"));
    window->setFont(designFont());
    m_list = place(new QListWidget(window), "List1", {2400, 120, 2535, 7275});
    // Every row is one line of the same font: the list need not measure tens of thousands.
    m_list->setUniformItemSizes(true);
    m_preview = placeButton(new itButton(window), "itButton1", {0, 120, 2235, 2295});
    m_preview->setFocusPolicy(Qt::NoFocus);
    // Placed on the pressed row when a drag starts; shows nothing itself. It lies above the
    // list, so presses go through it: the next press on the row just chosen is the drag.
    m_dragLabel = place(new QLabel(window), "Label1", {120, 2520, 2055, 495});
    m_dragLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* frame =
        place(new QGroupBox(QStringLiteral("Οδηγίες"), window), "Frame1", {0, 2640, 2295, 4215});
    place(new QLabel(QStringLiteral("Επιλογή Συμβόλου:"), frame), "Label2", {120, 360, 1695, 255});
    place(new QLabel(QStringLiteral("Επιλογή Χρώματος:"), frame), "Label3", {120, 2640, 1815, 255});
    instructions(window, "Text1", kChooseInstructions, {120, 3360, 2055, 735});
    instructions(window, "Text2", kDragInstructions, {120, 4080, 1935, 1095});
    instructions(window, "Text3", kColourInstructions, {120, 5640, 1935, 1095});
    auto* save =
        place(new QPushButton(QStringLiteral("&Αποθήκευση"), window), "Save", {0, 6960, 2295, 495});
    save->setFocusPolicy(Qt::TabFocus);

    connect(m_list, &QListWidget::itemSelectionChanged, this,
            [this] { runHandler(QStringLiteral("picture"), [this] { chooseConcept(); }); });
    connect(save, &QPushButton::clicked, this,
            [this] { runHandler(QStringLiteral("save"), [this] { saveConstruction(); }); });
    m_listViewport = m_list->viewport();
    m_listViewport->installEventFilter(this);
    return window;
}

void PictureSelection::onLoad()
{
    setDesignClientSize(5010, 7575);
    m_concepts.reset();
    const QString file = nativePath(basePath(kLexiconFile));
    try {
        m_concepts = readConceptIndex(file, moduleState().VisLangID);
    } catch (const Error& error) {
        // The carer is told, and the list stays empty; closing still ends the construction.
        prompts().showMessage(error.message(), QString(), MessageIcon::Warning);
        return;
    }
    for (const QString& word : m_concepts->concepts()) {
        m_list->addItem(listEntryFor(word));
    }
    // No current row either: the list would make its first row current, unselected, when it
    // takes the focus, and the first Down would then skip that row.
    m_list->setCurrentIndex(QModelIndex());
    m_list->setFocus();
}

void PictureSelection::chooseConcept()
{
    const QListWidgetItem* item = m_list->currentItem();
    if (item == nullptr || !item->isSelected() || !m_concepts) {
        return;
    }
    const QString text = item->text();
    if (const std::optional<QString> picture = m_concepts->pictureFor(text)) {
        const QString path = moduleState().BaseDirectory + kLexiconFolder + *picture;
        m_preview->setPicture(path);
        m_picPath = path;
        m_savePath = kLexiconFolder + *picture;
    }
    m_preview->setText(text);
}

void PictureSelection::placeDragLabel(int y)
{
    const int rowHeight = QFontMetrics(widget()->font()).height();
    const QRect list = m_list->geometry();
    const QPoint top = m_list->viewport()->mapTo(widget(), QPoint(0, y));
    m_dragLabel->setGeometry(list.left(), top.y() - rowHeight / 2, list.width(), rowHeight);
}

void PictureSelection::startDrag()
{
    auto* drag = new QDrag(m_dragLabel);
    drag->setMimeData(new QMimeData);
    // The outline of one row follows the pointer, as the label it stands for.
    QPixmap outline(m_dragLabel->size());
    outline.fill(Qt::transparent);
    QPainter painter(&outline);
    painter.setPen(QPen(Qt::black, 1, Qt::DotLine));
    painter.drawRect(outline.rect().adjusted(0, 0, -1, -1));
    painter.end();
    drag->setPixmap(outline);
    drag->setHotSpot(QPoint(outline.width() / 2, outline.height() / 2));
    drag->exec(Qt::CopyAction | Qt::MoveAction);
}

bool PictureSelection::eventFilter(QObject* watched, QEvent* event)
{
    if (isLoaded() && watched == widget() && event->type() == QEvent::Close) {
        // A question nobody could answer keeps the window, as a failed save does.
        bool closes = false;
        runHandler(QStringLiteral("close"), [this, &closes] { closes = saveBeforeClosing(); });
        if (!closes) {
            event->ignore();
            return true; // nothing the carer did is lost
        }
        return Window::eventFilter(watched, event); // closing is the unload
    }
    if (watched == m_listViewport) {
        // A press soon after the click that chose the row comes as a double click: it begins a
        // drag all the same.
        if (event->type() == QEvent::MouseButtonPress ||
            event->type() == QEvent::MouseButtonDblClick) {
            auto* mouse = static_cast<QMouseEvent*>(event);
            placeDragLabel(mouse->position().toPoint().y());
            m_pressPosition = mouse->position().toPoint();
            m_pressed = true;
        } else if (event->type() == QEvent::MouseButtonRelease) {
            m_pressed = false;
        } else if (event->type() == QEvent::MouseMove && m_pressed) {
            // The drag begins once the pointer moves with the button held, so a plain click
            // only chooses the concept. The list does not follow the pointer meanwhile: the
            // drag takes the pressed row, even when the pointer slips onto the next one.
            const auto* mouse = static_cast<QMouseEvent*>(event);
            if ((mouse->position().toPoint() - m_pressPosition).manhattanLength() >=
                QApplication::startDragDistance()) {
                m_pressed = false;
                startDrag();
            }
            return true;
        }
    }
    return Window::eventFilter(watched, event);
}

bool PictureSelection::saveConstruction()
{
    return windowRegistry().get<ConstructionBar>(windowsOf(m_orientation).constructionBar).MySave();
}

bool PictureSelection::saveBeforeClosing()
{
    if (askSaveQuestion() == SaveAnswer::Yes) {
        return saveConstruction();
    }
    return true;
}

void PictureSelection::onUnload()
{
    runHandler(QStringLiteral("close"), [this] {
        if (Window* construction =
                windowRegistry().existing(windowsOf(m_orientation).constructionBar)) {
            construction->unload();
        }
        ReturnToBarMode(m_orientation);
    });
}

} // namespace halvenrow
