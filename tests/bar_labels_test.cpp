/*
 * Opens each of the six bars on a copy of the sample files and checks how its ten buttons lay out
 * and draw their labels. The fixture fills the base directory before the test body shows a bar,
 * and the expected texts are decoded straight from the sample's label file. Each button's layout
 * is then checked twice: as data, by its lines and point size, and as pixels, by comparing its
 * look with and without the label.
 */
#include "codec/cp1253.h"
#include "controls/it_button.h"
#include "labels/label_layout.h"
#include "support/module_fixture.h"
#include "support/pictures.h"
#include "support/whole_words.h"
#include "window/window.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QTest>

namespace halvenrow {
namespace {

const QString kSample = QStringLiteral(HALVENROW_SAMPLE_DIR);
const QString kSampleLabels = QStringLiteral("Dialog Sets/Halven/Urgent.set.lab");

// The sample's words, at their syllable boundaries.
const testing::Syllables kSampleSyllables{
    u"Νε|ρό", u"Φα|γη|τό", u"Του|α|λέ|τα", u"Πο|νά|ω",        u"Βο|ή|θει|α",
    u"Ναι",   u"Ό|χι",     u"Κρυ|ώ|νω",    u"Ζε|σταί|νο|μαι", u"Κου|ρά|στη|κα",
};

// A line end after the last label leaves an empty string behind: "a\r\nb\r\n" splits into three
// parts, of which two are kept. A blank line between labels would vanish too and move the later
// ones up by one, so the caller checks the count before it pairs labels with buttons.
QStringList sampleLabels()
{
    QFile file(kSample + u'/' + kSampleLabels);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    QStringList labels = cp1253::decode(file.readAll()).split(QStringLiteral("\r\n"));
    labels.removeAll(QString());
    return labels;
}

// The sample as the host ships it, in the test's base directory: no stored rectangle, so every
// bar opens at its design size, with the labels shown.
class SampleLabels : public testing::ModuleTest, public ::testing::WithParamInterface<const char*> {
protected:
    SampleLabels()
    {
        QDirIterator files(kSample, QDir::Files, QDirIterator::Subdirectories);
        while (files.hasNext()) {
            const QString source = files.next();
            const QString relative = QDir(kSample).relativeFilePath(source);
            // Files ending in .MDB or .md stay out of the copy; the rest keep their relative
            // paths.
            if (!relative.endsWith(QStringLiteral(".MDB")) && !relative.endsWith(".md")) {
                writeFile(relative, readSample(source));
            }
        }
    }

    // EXPECT rather than ASSERT, since ASSERT cannot be used in a function that returns a value; a
    // file that fails to open is reported and copied as empty.
    static QByteArray readSample(const QString& path)
    {
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
        return file.readAll();
    }
};

// Whether the two looks of a button differ anywhere outside its content (the label's room).
bool differOutside(const QImage& a, const QImage& b, const QRect& content)
{
    // The loop runs over the size of a, so b must be at least as large.
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            if (!content.contains(x, y) && a.pixel(x, y) != b.pixel(x, y)) {
                return true;
            }
        }
    }
    return false;
}

TEST_P(SampleLabels, keepEveryWordWholeOrBreakItAtASyllableWithAHyphen)
{
    const QStringList labels = sampleLabels();
    ASSERT_EQ(labels.size(), 10);
    Window* bar = &context().windows.get(QString::fromLatin1(GetParam()));
    bar->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(bar->widget()));
    // A picture arriving later could change a button between the two grabs below, which must
    // differ by the caption layout alone.
    ASSERT_TRUE(testing::waitForPictures());
    for (int k = 1; k <= 10; ++k) {
        const QString& label = labels.at(k - 1);
        SCOPED_TRACE(label.toStdString());
        auto* button = bar->control<itButton>(QStringLiteral("itButton%1").arg(k));
        ASSERT_NE(button, nullptr);
        ASSERT_EQ(button->Text(), label);
        const LabelLayout layout = button->labelLayout();
        ASSERT_FALSE(layout.lines.isEmpty());
        EXPECT_EQ(testing::wordBreakProblem(label, layout.lines, kSampleSyllables), QString());
        for (const QString& line : layout.lines) {
            EXPECT_FALSE(line.endsWith(kLabelEllipsis)) << line.toStdString();
        }
        EXPECT_GE(layout.face.pointSize, kSmallestLabelPointSize);

        // What is drawn stays inside the bevel and its padding.
        const QImage labelled = button->grab().toImage();
        // For a button of 117 by 51 pixels the content is x 4 to 112 and y 4 to 46; only the rim
        // around it has to match in both looks.
        button->setCaptionLayout(itButton::kPictureOnly);
        const QImage bare = button->grab().toImage();
        button->setCaptionLayout(itButton::kPictureWithLabel);
        EXPECT_FALSE(differOutside(labelled, bare, button->rect().adjusted(4, 4, -4, -4)));
    }
}

// The resize bars show no labels.
INSTANTIATE_TEST_SUITE_P(EveryBar, SampleLabels,
                         ::testing::Values("DialogHorA", "DialogVerA", "DialogHorS", "DialogVerS",
                                           "DialogHorC", "DialogVerC"));

} // namespace
} // namespace halvenrow
