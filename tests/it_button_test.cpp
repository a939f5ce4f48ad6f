/*
 * Drives an itButton through simulated mouse, keyboard, drag and accessibility events and checks
 * the signals it raises and the pixels it draws. ItButtonTest puts one button on a visible window
 * and records its signals; the parameterised classes derive from it and add a table of cases.
 * Sizes are set in twips, 15 to a pixel, so 1500 means 100 pixels. Pictures are decoded in the
 * background, so tests that compare pixels go through look(), which waits for decoding before it
 * grabs, whereas tests about unfinished decoding avoid waiting until the end.
 */
#include "controls/it_button.h"
#include "controls/picture_decoder.h"
#include "support/bad_input_fixture.h"
#include "support/module_fixture.h"
#include "support/pictures.h"
#include "window/units.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QBuffer>
#include <QDialog>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QImage>
#include <QKeyEvent>
#include <QMimeData>
#include <QPainter>
#include <QTest>

#include <functional>
#include <optional>
#include <vector>

namespace halvenrow {
namespace {

// The bounds are loose because JPEG is lossy and scaling blends colours, so a red picture rarely
// comes back as exactly 255, 0, 0.
bool isRed(const QColor& c)
{
    return c.red() > 200 && c.green() < 60 && c.blue() < 60;
}

// Integer division picks the pixel just right of and below the middle: (50, 50) in a 100 x 100
// image. The image must not be empty.
QColor centreOf(const QImage& image)
{
    return image.pixelColor(image.width() / 2, image.height() / 2);
}

// The first column of the given row that shows the test picture's red, if any.
std::optional<int> firstRedColumn(const QImage& image, int row)
{
    // Scans from the left and stops at the first hit, so the result is the left edge of the
    // picture. A row without red gives nullopt, which callers must check before dereferencing.
    for (int x = 0; x < image.width(); ++x) {
        if (isRed(image.pixelColor(x, row))) {
            return x;
        }
    }
    return std::nullopt;
}

// A new QImage holds uninitialised pixels, so the fill is what makes the content predictable.
QImage filled(QSize size, const QColor& colour)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// A 1 x 1 GIF whose only pixel is red (Qt writes no GIF, so the bytes are spelled out).
const QByteArray kRedGif = QByteArray::fromHex("474946383961010001008000"
                                               "00ff0000000000"
                                               "2c00000000010001000002024401003b");

// Kept as text because Qt can read SVG through its image plugin but has no QImage writer for it.
const QByteArray kRedSvg = "<svg xmlns='http://www.w3.org/2000/svg' width='20' height='20'>"
                           "<rect width='20' height='20' fill='#ff0000'/></svg>";

// One reported key event. The defaulted comparison lets EXPECT_EQ compare whole vectors of
// strokes, so a wrong count, order or value fails alike.
struct Stroke {
    int16_t keyCode;
    // Bit mask of the modifiers held: Shift is 1, Ctrl is 2 and Alt is 4, so Ctrl+Shift gives 3.
    int16_t shift;
    friend bool operator==(const Stroke&, const Stroke&) = default;
};

// A shown 100 x 100 pixel button on a window, with every event it raises recorded.
class ItButtonTest : public testing::ModuleTest {
protected:
    // Shows the window only after the button has been sized and connected. EXPECT is used since
    // the ASSERT macros return from the function, which a constructor does not allow.
    ItButtonTest()
        : button(new itButton(&window))
    {
        // 300 pixels a side leaves room for a second button beside the first.
        window.resize(300, 300);
        button->setWidth(1500);
        button->setHeight(1500);
        QObject::connect(button, &itButton::clicked, [this] { ++clicks; });
        QObject::connect(button, &itButton::rightClicked, [this] { ++rightClicks; });
        // The signal hands out references to its arguments; the values are copied here into a
        // Stroke, so the record does not depend on them afterwards.
        QObject::connect(button, &itButton::keyDown, [this](int16_t& key, int16_t& shift) {
            keyDowns.push_back({key, shift});
        });
        QObject::connect(button, &itButton::keyUp, [this](int16_t& key, int16_t& shift) {
            keyUps.push_back({key, shift});
        });
        window.show();
        // Runs the event loop until the window is on screen, so that later grabs and mouse events
        // meet a laid out, visible button.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    }

    // How the button looks once its pictures are decoded.
    QImage look() const
    {
        // Without this wait the grab could catch the button before its picture has arrived, and
        // comparisons would depend on timing.
        EXPECT_TRUE(testing::waitForPictures());
        return button->grab().toImage();
    }

    // Writes a picture file below the base directory and returns its path in component form.
    QString writePicture(const QString& relative, const QByteArray& content)
    {
        // Turns a relative path such as "pics/red.png" into "\pics\red.png" before passing it to
        // componentPath, as the button is given backslash paths.
        writeFile(relative, content);
        return componentPath(u'\\' + QString(relative).replace(u'/', u'\\'));
    }

    QString writePicture(const QString& relative, const QImage& image, const char* format)
    {
        const QString path = nativeFile(relative);
        // QImage::save does not create missing directories, so the folder has to exist first.
        QDir().mkpath(QFileInfo(path).absolutePath());
        EXPECT_TRUE(image.save(path, format));
        return componentPath(u'\\' + QString(relative).replace(u'/', u'\\'));
    }

    // Must stay declared before button: members are initialised in declaration order, and the
    // constructor passes this window's address as the button's parent.
    QWidget window;
    // Owned by the window as its child, so the fixture never deletes it. A test may delete it
    // early, because a destroyed QObject removes itself from its parent.
    itButton* button;
    int clicks = 0;
    int rightClicks = 0;
    std::vector<Stroke> keyDowns;
    std::vector<Stroke> keyUps;
};

// Checks the values a button has before anything but its size is set. The face colour is compared
// with the button's own palette, so the test holds under any desktop theme.
TEST_F(ItButtonTest, startsInTheDesignState)
{
    EXPECT_EQ(button->Text(), QString());
    EXPECT_EQ(button->picturePath(), QString());
    EXPECT_EQ(button->captionLayout(), 0);
    EXPECT_EQ(button->appearance(), 19);
    EXPECT_EQ(button->faceColour(), colourValue(button->palette().color(QPalette::Button)));
    EXPECT_EQ(button->font().family(), QStringLiteral("Tahoma"));
    EXPECT_DOUBLE_EQ(button->font().pointSizeF(), 8.25);
    EXPECT_EQ(button->focusPolicy(), Qt::StrongFocus);
    EXPECT_TRUE(button->acceptDrops());
}

// One mouse button and the number of each signal expected after a single press and release.
struct MouseCase {
    const char* name;
    Qt::MouseButton mouseButton;
    int clicks;
    int rightClicks;
};

const MouseCase kMouseCases[] = {
    {"left", Qt::LeftButton, 1, 0},
    {"right", Qt::RightButton, 0, 1},
    {"middle", Qt::MiddleButton, 0, 0},
};

class ItButtonMouse : public ItButtonTest, public ::testing::WithParamInterface<MouseCase> {};

TEST_P(ItButtonMouse, raisesItsEventOnceWhenReleased)
{
    const MouseCase& c = GetParam();
    // Press and release are sent separately, rather than with mouseClick, so that the counters can
    // be read in between.
    QTest::mousePress(button, c.mouseButton);
    EXPECT_EQ(clicks + rightClicks, 0) << "nothing is raised before the release";
    QTest::mouseRelease(button, c.mouseButton);
    EXPECT_EQ(clicks, c.clicks);
    EXPECT_EQ(rightClicks, c.rightClicks);
}

// GoogleTest builds test names from these strings, so they must be unique and hold only letters,
// digits and underscores. The same goes for the other tables.
INSTANTIATE_TEST_SUITE_P(ItButton, ItButtonMouse, ::testing::ValuesIn(kMouseCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ItButtonTest, releaseOutsideTheButtonTakesThePressBack)
{
    QTest::mousePress(button, Qt::LeftButton);
    // (150, 150) is in the button's own coordinates and lies outside its 100 x 100 pixels.
    QTest::mouseMove(button, QPoint(150, 150));
    QTest::mouseRelease(button, Qt::LeftButton, {}, QPoint(150, 150));
    EXPECT_EQ(clicks, 0);

    // A normal click afterwards must count once, which shows that the abandoned press left no
    // stuck state behind.
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(clicks, 1);
}

TEST_F(ItButtonTest, looksPressedWhileTheLeftButtonIsHeld)
{
    // Taken before the press as the reference for both comparisons: the held button must differ
    // from it, and the released one must match it pixel for pixel.
    const QImage normal = look();
    QTest::mousePress(button, Qt::LeftButton);
    EXPECT_NE(look(), normal);
    QTest::mouseRelease(button, Qt::LeftButton);
    EXPECT_EQ(look(), normal);
}

TEST_F(ItButtonTest, keysNeverClick)
{
    // Ordinary push buttons treat Space, and in dialogs Return, as a click; here these keys must
    // only arrive as key events. Return and Enter share the code 13, hence the two equal strokes.
    for (const Qt::Key key : {Qt::Key_Space, Qt::Key_Return, Qt::Key_Enter}) {
        QTest::keyClick(button, key);
    }
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(keyDowns, (std::vector<Stroke>{{32, 0}, {13, 0}, {13, 0}}));
}

// A Qt key with its modifiers and the single stroke expected from both the press and the release.
struct KeyCase {
    const char* name;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    Stroke stroke;
};

// The codes are Windows virtual keys, not Qt's own values: F1 is 112, so F4 is 115, and the letter
// R is 82. The second number is the modifier mask, for instance 4 for Alt.
const KeyCase kKeyCases[] = {
    {"f1", Qt::Key_F1, Qt::NoModifier, {112, 0}},
    {"ctrlShiftR", Qt::Key_R, Qt::ControlModifier | Qt::ShiftModifier, {82, 3}},
    {"altF4", Qt::Key_F4, Qt::AltModifier, {115, 4}},
    {"shiftSpace", Qt::Key_Space, Qt::ShiftModifier, {32, 1}},
    {"escape", Qt::Key_Escape, Qt::NoModifier, {27, 0}},
};

class ItButtonKeys : public ItButtonTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(ItButtonKeys, reportsPressAndReleaseAsVirtualKeys)
{
    const KeyCase& c = GetParam();
    QTest::keyPress(button, c.key, c.modifiers);
    EXPECT_EQ(keyDowns, std::vector<Stroke>{c.stroke});
    // Checked between press and release, so that a keyUp raised too early is caught.
    EXPECT_TRUE(keyUps.empty());
    QTest::keyRelease(button, c.key, c.modifiers);
    EXPECT_EQ(keyUps, std::vector<Stroke>{c.stroke});
}

INSTANTIATE_TEST_SUITE_P(ItButton, ItButtonKeys, ::testing::ValuesIn(kKeyCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ItButtonTest, modifierOnlyKeysAreNotReported)
{
    // Pressed alone, a modifier raises neither signal; it is seen only in the mask of another key,
    // as in the Ctrl+Shift+R case.
    for (const Qt::Key key : {Qt::Key_Shift, Qt::Key_Control, Qt::Key_Alt}) {
        QTest::keyClick(button, key);
    }
    EXPECT_TRUE(keyDowns.empty());
    EXPECT_TRUE(keyUps.empty());
}

TEST_F(ItButtonTest, everyAutoRepeatedPressIsReported)
{
    // The bars drop repeats themselves; the button passes on what the keyboard sends.
    for (const bool repeat : {false, true, true}) {
        // The event is built by hand because QTest::keyPress cannot set the auto-repeat flag. The
        // first has it off and the next two have it on, like a key being held down.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_F2, Qt::NoModifier, QString(), repeat);
        QApplication::sendEvent(button, &press);
    }
    EXPECT_EQ(keyDowns, (std::vector<Stroke>{{113, 0}, {113, 0}, {113, 0}}));
}

// A text, whether it is accepted, and the face colour that must then be in force.
struct ColourTextCase {
    const char* name;
    QString text;
    bool accepted;
    int32_t colour; // after the call, starting from 12345
};

// Each rejected text would get through a more lenient parser. 4294967296 is 2 to the power 32 and
// would wrap to 0 if cut to 32 bits, 0xFF would pass if the base were detected, and a C string
// reader would stop at the NUL and see 255. The largest accepted value is 2 to the power 31, minus
// 1.
const ColourTextCase kColourTextCases[] = {
    {"plainNumber", QStringLiteral("255"), true, 255},
    {"negativeWithBlanks", QStringLiteral(" -1 "), true, -1},
    {"largestValue", QStringLiteral("2147483647"), true, 2147483647},
    {"letters", QStringLiteral("abc"), false, 12345},
    {"beyondThirtyTwoBits", QStringLiteral("4294967296"), false, 12345},
    {"empty", QString(), false, 12345},
    {"fraction", QStringLiteral("25.5"), false, 12345},
    {"hexadecimal", QStringLiteral("0xFF"), false, 12345},
    {"nulAfterTheNumber", QStringLiteral("255") + QChar(u'\0') + QStringLiteral("9"), false, 12345},
};

class ItButtonColourText : public ItButtonTest,
                           public ::testing::WithParamInterface<ColourTextCase> {};

TEST_P(ItButtonColourText, takesOnlyDecimalThirtyTwoBitText)
{
    const ColourTextCase& c = GetParam();
    // Starts from a value that no accepted case produces, so an unchanged colour can be told from
    // one that was set.
    button->setFaceColour(12345);
    EXPECT_EQ(button->setFaceColourText(c.text), c.accepted);
    EXPECT_EQ(button->faceColour(), c.colour);
}

INSTANTIATE_TEST_SUITE_P(ItButton, ItButtonColourText, ::testing::ValuesIn(kColourTextCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ItButtonTest, drawsTheFaceInTheLowBytesAndKeepsTheValueAsGiven)
{
    button->setFaceColour(rgbValue(0, 0, 255));
    EXPECT_EQ(centreOf(look()), QColor(0, 0, 255));

    // As 32 bits, -1 has every bit set, so its three low bytes are 255 each and the face is white.
    // The getter must still return -1 rather than the reduced colour 16777215.
    button->setFaceColour(-1);
    EXPECT_EQ(button->faceColour(), -1);
    EXPECT_EQ(centreOf(look()), QColor(255, 255, 255));
}

// Encodes in memory, which lets tests cut the bytes short before writing them to disk. QBuffer
// must be open before the save, and it writes straight into bytes.
QByteArray encoded(const QImage& image, const char* format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

// The format is passed to redPicture to choose the bytes; the file name supplies only the
// extension and location.
struct PictureCase {
    const char* name;
    QString file;
    const char* format;
};

// A red picture in the given format.
QByteArray redPicture(const QByteArray& format)
{
    // GIF and SVG are handled first since QImage cannot write them. PNG1 is a name used only in
    // this table for a one-bit PNG, not a Qt format, so it must not reach encoded().
    if (format == "GIF") {
        return kRedGif;
    }
    if (format == "SVG") {
        return kRedSvg;
    }
    if (format == "PNG1") {
        return testing::pngOfOneColour(1200, 1200, qRgb(255, 0, 0), 1);
    }
    return encoded(filled({16, 16}, Qt::red), format.constData());
}

const PictureCase kPictureCases[] = {
    {"png", QStringLiteral("pics/red.png"), "PNG"},
    {"jpeg", QStringLiteral("pics/red.jpg"), "JPEG"},
    {"gif", QStringLiteral("pics/red.gif"), "GIF"},
    {"svg", QStringLiteral("pics/red.svg"), "SVG"},
    // Larger than the button, so decoded scaled.
    {"oneBitPng", QStringLiteral("pics/red1.png"), "PNG1"},
};

class ItButtonPictureFormats : public ItButtonTest,
                               public ::testing::WithParamInterface<PictureCase> {};

TEST_P(ItButtonPictureFormats, showsThePictureFilledToTheButton)
{
    const PictureCase& c = GetParam();
    const QString path = writePicture(c.file, redPicture(c.format));
    EXPECT_TRUE(button->setPicture(path));
    EXPECT_EQ(button->picturePath(), path);
    const QImage image = look();
    // The centre alone would also be red for a picture drawn too small, so the points near both
    // sides are checked as well. The picture is 92 pixels wide in a 100 pixel button, so it spans
    // columns 4 to 95, and columns 6 and 93 lie just inside it.
    EXPECT_TRUE(isRed(centreOf(image)));
    // A square picture in a square button fills it up to the bevel and the padding.
    EXPECT_TRUE(isRed(image.pixelColor(6, 50)));
    EXPECT_TRUE(isRed(image.pixelColor(93, 50)));
}

INSTANTIATE_TEST_SUITE_P(ItButton, ItButtonPictureFormats, ::testing::ValuesIn(kPictureCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ItButtonTest, findsThePictureWhateverTheCaseOfItsPath)
{
    // The file is written in mixed case and asked for in another, which matters on file systems
    // that tell upper and lower case apart.
    writePicture(QStringLiteral("Glossaria/pics/red.png"), filled({8, 8}, Qt::red), "PNG");
    EXPECT_TRUE(button->setPicture(componentPath(QStringLiteral("\\GLOSSARIA\\Pics\\RED.PNG"))));
    EXPECT_TRUE(isRed(centreOf(look())));
}

TEST_F(ItButtonTest, unreadablePicturesShowNothing)
{
    const QImage empty = look();
    const QString red = writePicture(QStringLiteral("red.png"), filled({8, 8}, Qt::red), "PNG");
    const QString garbage = writePicture(QStringLiteral("garbage.png"), "not a picture");
    // A PNG signature and header chunk take 33 bytes, so 40 bytes end inside the next chunk,
    // before any pixel data. Unlike the half-length file used in a later test, this one is refused
    // by setPicture at once.
    const QString truncated = writePicture(QStringLiteral("truncated.png"),
                                           encoded(filled({64, 64}, Qt::red), "PNG").left(40));
    const QString missing = componentPath(QStringLiteral("\\missing.gif"));

    for (const QString& path : {garbage, truncated, missing, QString()}) {
        SCOPED_TRACE(path.toStdString());
        // Each round first loads a good picture, so the check on the look proves that a failed
        // call removes it. The path that failed is still reported by picturePath, including the
        // empty one.
        ASSERT_TRUE(button->setPicture(red));
        EXPECT_FALSE(button->setPicture(path));
        EXPECT_EQ(button->picturePath(), path);
        EXPECT_EQ(look(), empty) << "the earlier picture is gone";
    }
}

TEST_F(ItButtonTest, keepsThePicturesAspectRatio)
{
    // The look without a picture supplies the expected face pixels, so no colour has to be
    // assumed.
    const QImage empty = look();
    const QString wide = writePicture(QStringLiteral("wide.png"), filled({40, 10}, Qt::red), "PNG");
    ASSERT_TRUE(button->setPicture(wide));
    const QImage image = look();
    EXPECT_TRUE(isRed(centreOf(image)));
    // 92 pixels wide gives 23 high, centred: the face shows above and below.
    EXPECT_EQ(image.pixelColor(50, 20), empty.pixelColor(50, 20));
    EXPECT_EQ(image.pixelColor(50, 80), empty.pixelColor(50, 80));
}

TEST_F(ItButtonTest, redrawsThePictureForANewSize)
{
    ASSERT_TRUE(button->setPicture(
        writePicture(QStringLiteral("red.png"), filled({16, 16}, Qt::red), "PNG")));
    // 3000 twips are 200 pixels. The 16 x 16 picture must grow with the button, so columns 6 and
    // 193 are red where the old 92 pixel picture would not reach.
    button->setWidth(3000);
    button->setHeight(3000);
    const QImage image = look();
    ASSERT_EQ(image.size(), QSize(200, 200));
    EXPECT_TRUE(isRed(image.pixelColor(6, 100)));
    EXPECT_TRUE(isRed(image.pixelColor(193, 100)));
}

// Fine stripes, which look different when a small decode is scaled up than when decoded large.
QImage stripes(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    // Red bands 8 pixels wide start every 24 pixels. At 1200 pixels scaled to about 92, a band is
    // under one pixel wide, so a small decode loses detail that a larger one keeps.
    for (int x = 0; x < size.width(); x += 24) {
        painter.fillRect(x, 0, 8, size.height(), Qt::red);
    }
    painter.fillRect(size.width() / 3, size.height() / 3, size.width() / 3, 6, Qt::blue);
    return image;
}

const QByteArray kStripedSvg =
    "<svg xmlns='http://www.w3.org/2000/svg' width='20' height='20'>"
    "<circle cx='10' cy='10' r='8' fill='none' stroke='#ff0000' stroke-width='0.5'/></svg>";

// The content is a function, so the large picture is built only when its case runs and not while
// the program starts.
struct SharpCase {
    const char* name;
    const char* file;
    std::function<QByteArray()> content;
};

const SharpCase kSharpCases[] = {
    {"raster", "stripes.png",
     [] {
         return encoded(stripes({1200, 1200}), "PNG");
     }},
    {"vector", "circle.svg", [] { return kStripedSvg; }},
};

class ItButtonSharpness : public ItButtonTest, public ::testing::WithParamInterface<SharpCase> {};

TEST_P(ItButtonSharpness, aButtonMadeLargerShowsItsPictureAsSharpAsOneMadeAtThatSize)
{
    const QString path = writePicture(QString::fromLatin1(GetParam().file), GetParam().content());
    // Makes room for two buttons of 300 pixels: the second starts at 4800 / 15 = 320 and ends at
    // 620.
    window.resize(700, 350);
    ASSERT_TRUE(button->setPicture(path));
    // Waits for the decode at 100 pixels to finish, so that enlarging the button starts from an
    // existing small picture.
    const QImage small = look();
    button->setWidth(4500);
    button->setHeight(4500);
    const QImage enlarged = look();

    auto* fresh = new itButton(&window);
    fresh->setLeft(4800);
    fresh->setWidth(4500);
    fresh->setHeight(4500);
    // A child added after its parent was shown stays hidden until it is shown itself.
    fresh->show();
    ASSERT_TRUE(fresh->setPicture(path));
    ASSERT_TRUE(testing::waitForPictures());
    // Inside the bevel and the focus line, which only the first button has.
    const auto picture = [](const QImage& look) {
        return look.copy(look.rect().adjusted(5, 5, -5, -5));
    };
    EXPECT_EQ(picture(enlarged), picture(fresh->grab().toImage()));
    // Guards the comparison above: if scaling up the small look gave the same pixels, the equality
    // would prove nothing about a fresh decode.
    EXPECT_NE(
        picture(small.scaled(enlarged.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)),
        picture(enlarged))
        << "a smaller picture scaled up would look different";
}

INSTANTIATE_TEST_SUITE_P(ItButton, ItButtonSharpness, ::testing::ValuesIn(kSharpCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ItButtonTest, aSmallerButtonAHiddenLabelOrATinyGrowthDecodesNothingAgain)
{
    ASSERT_TRUE(button->setPicture(
        writePicture(QStringLiteral("stripes.png"), encoded(stripes({1200, 1200}), "PNG"))));
    button->setText(QStringLiteral("Νερό"));
    // Called only for its wait, so that the first decode is over and a later busy decoder can only
    // come from one of the changes.
    look();
    ASSERT_FALSE(PictureDecoder::busy());

    // The changes add up and are not undone in between. 1000 twips shrink the width to 67 pixels,
    // and 1650 make it 110, a tenth more than the 100 it was decoded for.
    const std::function<void()> changes[] = {
        [this] { button->setCaptionLayout(itButton::kPictureOnly); },
        [this] { button->setCaptionLayout(itButton::kPictureWithLabel); },
        [this] { button->setWidth(1000); },
        [this] { button->setAppearance(itButton::kPressedLook); },
        [this] { button->setWidth(1650); },
        [this] { button->setHeight(1650); },
    };
    for (const auto& change : changes) {
        change();
        // Painting could itself start a decode, so the button is drawn before busy() is read.
        // look() would be wrong here, because its wait would hide such a decode.
        button->grab(); // drawn as well, without waiting
        EXPECT_FALSE(PictureDecoder::busy());
    }
    // Shows that busy() does report a decode when one is due, which gives the checks in the loop
    // their meaning.
    button->setWidth(3000);
    button->setHeight(3000);
    EXPECT_TRUE(PictureDecoder::busy()) << "twice the size is decoded again";
}

TEST_F(ItButtonTest, aPictureChangedWhileItIsDecodedNeverShowsTheOldOne)
{
    const QImage empty = look();
    // The large picture is green and slow to decode, so if its late result were still applied, the
    // centre would fail isRed or the face would differ from the empty look.
    const QString huge = writePicture(QStringLiteral("huge.png"),
                                      testing::pngOfOneColour(5600, 5600, qRgb(0, 160, 0)));
    const QString red = writePicture(QStringLiteral("red.png"), filled({8, 8}, Qt::red), "PNG");

    ASSERT_TRUE(button->setPicture(huge));
    ASSERT_TRUE(button->setPicture(red));
    EXPECT_TRUE(isRed(centreOf(look())));

    // Same race, but the picture is taken away rather than replaced. The null path returns false,
    // and the late result must not bring the green picture back.
    ASSERT_TRUE(button->setPicture(huge));
    EXPECT_FALSE(button->setPicture(QString()));
    EXPECT_EQ(look(), empty);
}

// A vector picture of many shapes, long to parse.
QByteArray manyShapesSvg()
{
    QByteArray svg = "<svg xmlns='http://www.w3.org/2000/svg' width='400' height='400'>";
    // Spreads 40000 small squares over the 400 x 400 area: for i = 12345, x is 345 and y is 123.
    for (int i = 0; i < 40000; ++i) {
        svg += "<rect x='" + QByteArray::number(i % 400) + "' y='" + QByteArray::number(i / 100) +
               "' width='3' height='3' fill='#00a000'/>";
    }
    return svg + "</svg>";
}

// A slow picture combined with whether the decoder outlives the buttons that asked for it.
struct DestroyedCase {
    const char* name;
    const char* file;
    std::function<QByteArray()> content;
    // Whether another button still holds the decoder, which otherwise ends with the last button.
    bool decoderLivesOn;
};

// Raster and vector pictures each run with the decoder living on and with it ending, so both kinds
// are destroyed mid-decode in both situations.
const DestroyedCase kDestroyedCases[] = {
    {"rasterDecoderLivesOn", "huge.png",
     [] { return testing::pngOfOneColour(5600, 5600, qRgb(0, 160, 0)); }, true},
    {"rasterDecoderEnds", "huge.png",
     [] { return testing::pngOfOneColour(5600, 5600, qRgb(0, 160, 0)); }, false},
    {"vectorDecoderLivesOn", "shapes.svg", manyShapesSvg, true},
    {"vectorDecoderEnds", "shapes.svg", manyShapesSvg, false},
};

class ItButtonDestroyedWhileDecoding : public ItButtonTest,
                                       public ::testing::WithParamInterface<DestroyedCase> {};

TEST_P(ItButtonDestroyedWhileDecoding, leavesNothingBehind)
{
    const DestroyedCase& c = GetParam();
    const QString red = writePicture(QStringLiteral("red.png"), filled({8, 8}, Qt::red), "PNG");
    // The fixture's button gets a picture only in this case; otherwise it never asks for one and
    // does not hold the decoder.
    if (c.decoderLivesOn) {
        ASSERT_TRUE(button->setPicture(red));
    }
    const QString slow = writePicture(QString::fromLatin1(c.file), c.content());
    for (int i = 0; i < 3; ++i) {
        auto* other = new itButton(&window);
        other->setWidth(1500);
        other->setHeight(1500);
        ASSERT_TRUE(other->setPicture(slow));
        // Deleted right after the request, without returning to the event loop, so the decode is
        // normally still pending. Three rounds repeat the start and the end of the decoder when no
        // other button holds it.
        delete other;
    }
    EXPECT_TRUE(testing::waitForPictures());
    // The surviving button must still show its own picture after results for the deleted ones have
    // been dropped.
    if (c.decoderLivesOn) {
        EXPECT_TRUE(isRed(centreOf(look())));
    }
}

INSTANTIATE_TEST_SUITE_P(ItButton, ItButtonDestroyedWhileDecoding,
                         ::testing::ValuesIn(kDestroyedCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ItButtonTest, aPictureWhosePixelsAreDamagedShowsNothingOnceDecoded)
{
    button->setText(QStringLiteral("Θέλω νερό"));
    // Taken before any picture is set. Once decoding fails, the look must match it exactly, so no
    // space may stay reserved for the picture.
    const QImage labelOnly = look();
    const QByteArray whole = encoded(stripes({64, 64}), "PNG");
    // The header is whole; the pixels end half way.
    const QString damaged =
        writePicture(QStringLiteral("damaged.png"), whole.left(whole.size() / 2));
    EXPECT_TRUE(button->setPicture(damaged)) << "only the header is read at once";
    EXPECT_EQ(look(), labelOnly) << "and the label takes the whole face again";
}

TEST_F(ItButtonTest, pressedLookIsSunkenDarkerAndShiftsThePicture)
{
    ASSERT_TRUE(button->setPicture(
        writePicture(QStringLiteral("red.png"), filled({8, 8}, Qt::red), "PNG")));
    button->setCaptionLayout(itButton::kPictureOnly);
    // At 200 x 100 pixels the 92 pixel picture sits at about column 54, which leaves column 20 as
    // plain face for the lightness check.
    button->setWidth(3000); // a wide button: face shows left and right of the picture
    const QImage normal = look();

    button->setAppearance(itButton::kPressedLook);
    const QImage pressed = look();
    EXPECT_EQ(button->appearance(), 20);
    EXPECT_NE(pressed, normal);
    EXPECT_LT(pressed.pixelColor(20, 50).lightness(), normal.pixelColor(20, 50).lightness());
    EXPECT_NE(pressed.pixelColor(0, 0), normal.pixelColor(0, 0)) << "the bevel is reversed";
    // Row 50 crosses the middle of the picture. Its left edge must move by exactly one pixel, so
    // from column 54 to 55.
    const std::optional<int> normalLeft = firstRedColumn(normal, 50);
    const std::optional<int> pressedLeft = firstRedColumn(pressed, 50);
    ASSERT_TRUE(normalLeft && pressedLeft);
    EXPECT_EQ(*pressedLeft, *normalLeft + 1);

    button->setAppearance(itButton::kNormalLook);
    EXPECT_EQ(look(), normal);
}

// With no picture set, hiding the label must give the same pixels as having no text. A value other
// than 5, such as 3, is kept as given and brings the label back.
TEST_F(ItButtonTest, captionLayoutFiveHidesTheLabel)
{
    const QImage withoutText = look();
    button->setText(QStringLiteral("Νερό"));
    const QImage labelled = look();
    EXPECT_NE(labelled, withoutText);

    button->setCaptionLayout(itButton::kPictureOnly);
    EXPECT_EQ(look(), withoutText);
    EXPECT_EQ(button->captionLayout(), 5);

    button->setCaptionLayout(3);
    EXPECT_EQ(look(), labelled) << "other layouts show the label";
    EXPECT_EQ(button->captionLayout(), 3);
}

TEST_F(ItButtonTest, aLabelFarLongerThanTheButtonLooksLikeItsBeginningWithTheEllipsis)
{
    // The word without a space offers no place to break a line, while the one with a trailing
    // space offers many, so both ways of laying out a long text are covered.
    for (const QString& word : {QStringLiteral("Νερό"), QStringLiteral("Νερό ")}) {
        SCOPED_TRACE(word.toStdString());
        button->setText(word.repeated(1000));
        const QImage beginning = look();
        // A megabyte of text draws the same, and is not laid out whole at every repaint.
        button->setText(word.repeated(250000));
        // 1000 repeats already far exceed the button, so 250000 must draw the same pixels. Text()
        // still returns the full length, 1000000 characters for the four letter word.
        EXPECT_EQ(look(), beginning);
        EXPECT_EQ(button->Text().size(), word.size() * 250000) << "the text itself is kept";
    }
}

TEST_F(ItButtonTest, labelSitsBelowThePicture)
{
    ASSERT_TRUE(button->setPicture(
        writePicture(QStringLiteral("red.png"), filled({8, 8}, Qt::red), "PNG")));
    button->setText(QStringLiteral("Θέλω νερό"));
    const QImage image = look();
    // Stays -1 if column 50 holds no red, which the assertion after the loop turns into a failure.
    int lastRedRow = -1;
    for (int y = 0; y < image.height(); ++y) {
        if (isRed(image.pixelColor(50, y))) {
            lastRedRow = y;
        }
    }
    ASSERT_GE(lastRedRow, 0) << "the picture is still shown";
    EXPECT_LT(lastRedRow, 85) << "the bottom rows belong to the label";
    // Looks for dark text under the last red row, leaving out the outer five or so pixels, where
    // the bevel could be dark too. Red itself has a lightness of about 127, so the picture cannot
    // be taken for text.
    bool textBelow = false;
    for (int y = lastRedRow + 1; y < 96 && !textBelow; ++y) {
        for (int x = 5; x < 95 && !textBelow; ++x) {
            textBelow = image.pixelColor(x, y).lightness() < 60;
        }
    }
    EXPECT_TRUE(textBelow);
}

// A face colour and whether the text on it must be light or dark.
struct ContrastCase {
    const char* name;
    int32_t face;
    bool wantLight; // text pixels lighter than the face
};

const ContrastCase kContrastCases[] = {
    {"blackFace", rgbValue(0, 0, 0), true},
    {"navyFace", rgbValue(0, 0, 128), true},
    {"whiteFace", rgbValue(255, 255, 255), false},
    {"yellowFace", rgbValue(255, 255, 0), false},
};

class ItButtonContrast : public ItButtonTest, public ::testing::WithParamInterface<ContrastCase> {};

TEST_P(ItButtonContrast, labelContrastsWithTheFace)
{
    const ContrastCase& c = GetParam();
    button->setFaceColour(c.face);
    button->setText(QStringLiteral("Βοήθεια"));
    const QImage image = look();
    bool found = false;
    for (int y = 50; y < 95 && !found; ++y) {
        for (int x = 5; x < 95 && !found; ++x) {
            const int lightness = image.pixelColor(x, y).lightness();
            // No face in the table passes by itself: navy has a lightness of 64, far below 200,
            // and yellow 127, well above 60. Only the drawn text can set found.
            found = c.wantLight ? lightness > 200 : lightness < 60;
        }
    }
    EXPECT_TRUE(found);
}

INSTANTIATE_TEST_SUITE_P(ItButton, ItButtonContrast, ::testing::ValuesIn(kContrastCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ItButtonTest, screenReadersReadTheTextAsAPushButtonThatCanBePressed)
{
    button->setText(QStringLiteral("Πονάω"));
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(button);
    ASSERT_NE(accessible, nullptr);
    EXPECT_EQ(accessible->role(), QAccessible::Button);
    EXPECT_EQ(accessible->text(QAccessible::Name), QStringLiteral("Πονάω"));

    // The same interface object is asked again, so the name must follow the current text and not
    // be a copy from the first query.
    button->setText(QStringLiteral("Διψάω"));
    EXPECT_EQ(accessible->text(QAccessible::Name), QStringLiteral("Διψάω"));

    QAccessibleActionInterface* actions = accessible->actionInterface();
    ASSERT_NE(actions, nullptr);
    EXPECT_EQ(actions->actionNames(), (QStringList{QAccessibleActionInterface::pressAction(),
                                                   QAccessibleActionInterface::setFocusAction()}));
    // With the focus policy off, the focus action disappears from the list but the press action
    // stays.
    button->setFocusPolicy(Qt::NoFocus);
    EXPECT_EQ(actions->actionNames(), QStringList{QAccessibleActionInterface::pressAction()})
        << "a button that never takes the focus can still be pressed";
}

TEST_F(ItButtonTest, aNameItsWindowGaveIsReadInsteadOfTheText)
{
    button->setText(QStringLiteral("►"));
    // The name is set between two text changes, so it must win over the earlier text and also
    // survive the later one.
    button->setAccessibleName(QStringLiteral("Επόμενο"));
    button->setText(QStringLiteral("»"));
    EXPECT_EQ(QAccessible::queryAccessibleInterface(button)->text(QAccessible::Name),
              QStringLiteral("Επόμενο"));
    EXPECT_EQ(button->Text(), QStringLiteral("»"));
}

TEST_F(ItButtonTest, theAccessiblePressClicksOnceFromTheEventLoopWhileTheButtonIsUsable)
{
    QAccessibleActionInterface* actions =
        QAccessible::queryAccessibleInterface(button)->actionInterface();
    // Asks for the action the way assistive technology does, without any mouse event.
    const auto press = [actions] { actions->doAction(QAccessibleActionInterface::pressAction()); };
    press();
    EXPECT_EQ(clicks, 0) << "the click came inside the assistive technology's call";
    QCoreApplication::processEvents();
    EXPECT_EQ(clicks, 1);

    // Three presses in states where the button cannot be used: disabled, hidden, and on a hidden
    // window. The events are processed only after the last one, so a click from any of them would
    // show in the count.
    button->setEnabled(false);
    press();
    button->setEnabled(true);
    button->hide();
    press();
    window.hide();
    // Showing a child of a hidden window does not make it visible, so this press still comes while
    // the person cannot see the button.
    button->show();
    press();
    QCoreApplication::processEvents();
    EXPECT_EQ(clicks, 1) << "a disabled button, or one the person cannot see, was pressed";
    EXPECT_EQ(rightClicks, 0);
}

TEST_F(ItButtonTest, theAccessiblePressDoesNotReachAButtonBehindAModalWindow)
{
    QAccessibleActionInterface* actions =
        QAccessible::queryAccessibleInterface(button)->actionInterface();
    // Requested before the dialog opens and still waiting when it does, so being usable at the
    // time of the request is not enough.
    actions->doAction(QAccessibleActionInterface::pressAction());
    QDialog editor;
    editor.setModal(true);
    // show() returns at once, unlike exec(), so the test can go on while the dialog blocks its
    // application's other windows.
    editor.show();
    actions->doAction(QAccessibleActionInterface::pressAction());
    QCoreApplication::processEvents();
    EXPECT_EQ(clicks, 0) << "a press came through the modal window that opened before it ran";

    editor.hide();
    // The count must be exactly 1: the button works again, and the two blocked presses were
    // dropped rather than kept for later.
    actions->doAction(QAccessibleActionInterface::pressAction());
    QCoreApplication::processEvents();
    EXPECT_EQ(clicks, 1);
}

TEST_F(ItButtonTest, aPressPendingWhenTheButtonIsDestroyedIsDropped)
{
    QAccessible::queryAccessibleInterface(button)->actionInterface()->doAction(
        QAccessibleActionInterface::pressAction());
    // The click is still waiting in the event loop at this point. Processing events afterwards
    // must neither touch the deleted button nor raise its signal.
    delete button;
    QCoreApplication::processEvents();
    EXPECT_EQ(clicks, 0);
}

TEST_F(ItButtonTest, takesTheFocusAndShowsIt)
{
    // hasFocus() is true only in the active window, so the window must become active before focus
    // is tested.
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    auto* other = new itButton(&window);
    other->setLeft(1500);
    other->setWidth(1500);
    other->setHeight(1500);
    other->show();
    // Moves the focus away from the fixture's button, so that its unfocused look can be recorded.
    other->takeFocus();
    const QImage unfocused = look();

    button->takeFocus();
    EXPECT_TRUE(button->hasFocus());
    EXPECT_NE(look(), unfocused);
}

TEST_F(ItButtonTest, bringToFrontPutsItAboveOverlappingControls)
{
    // A sibling created later is stacked on top. Both buttons sit in the window's corner and cover
    // (50, 50), so childAt tells which one is in front.
    auto* other = new itButton(&window);
    other->setWidth(1500);
    other->setHeight(1500);
    other->show();
    EXPECT_EQ(window.childAt(50, 50), other);
    button->bringToFront();
    EXPECT_EQ(window.childAt(50, 50), button);
}

TEST_F(ItButtonTest, aDropIsReportedWithItsPositionInTwips)
{
    std::vector<std::pair<float, float>> drops;
    QObject::connect(button, &itButton::dropped,
                     [&](QObject*, float x, float y) { drops.emplace_back(x, y); });
    QMimeData mime; // what is dragged does not matter
    // A real drag delivers the drop only if the enter event was accepted, so that is checked as
    // well.
    QDragEnterEvent enter(QPoint(30, 45), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(button, &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(30, 45), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(button, &drop);
    EXPECT_TRUE(drop.isAccepted());
    // At 15 twips a pixel, (30, 45) becomes (450, 675).
    EXPECT_EQ(drops, (std::vector<std::pair<float, float>>{{450.0F, 675.0F}}));
}

TEST_F(ItButtonTest, placesItselfInTwipsAndKeepsTheValues)
{
    button->setLeft(100);
    button->setTop(-15);
    button->setWidth(808.5F);
    button->setHeight(-30);
    EXPECT_EQ(button->Left(), 100.0F);
    EXPECT_EQ(button->Top(), -15.0F);
    EXPECT_EQ(button->Width(), 808.5F);
    EXPECT_EQ(button->Height(), -30.0F);
    // Getters return the exact twips while the geometry is rounded to pixels: 100 / 15 = 6.67
    // gives 7, -15 gives -1, and 808.5 / 15 = 53.9 gives 54. A negative height is kept as a value
    // but drawn as 0.
    EXPECT_EQ(button->geometry(), QRect(7, -1, 54, 0));
}

} // namespace
} // namespace halvenrow
