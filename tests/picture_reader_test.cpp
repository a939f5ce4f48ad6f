#include "controls/picture_reader.h"

#include "support/pictures.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QImageReader>
#include <QTemporaryDir>

#include <optional>
#include <ostream>

namespace halvenrow {

// Failures print headers as sizes.
static void PrintTo(const PictureHeader& header, std::ostream* out)
{
    *out << header.size.width() << " x " << header.size.height()
         << (header.vector ? " vector" : " raster");
}

namespace {

QByteArray svgRoot(const QByteArray& attributes)
{
    return "<svg xmlns='http://www.w3.org/2000/svg' " + attributes +
           "><rect x='10' y='10' width='30' height='50' fill='red'/></svg>";
}

QByteArray redPng()
{
    return testing::pngOf(QSize(24, 12), Qt::red);
}

// What Qt's own reader makes of the file, as the component showed it before it read SVG sizes
// itself.
std::optional<PictureHeader> qtHeader(const QString& path)
{
    QImageReader reader(path, "svg");
    if (!reader.canRead() || reader.size().isEmpty()) {
        return std::nullopt;
    }
    return PictureHeader{reader.size(), reader.format() == "svg" || reader.format() == "svgz"};
}

struct SvgCase {
    const char* name;
    QByteArray content;
};

// clang-format off
const SvgCase kSvgCases[] = {
    {"pixels", svgRoot("width='100' height='60'")},
    {"pixelsWithTheirUnit", svgRoot("width='100px' height='60px'")},
    {"fractionsCutToTheirWholePixels", svgRoot("width='100.9' height='60.2'")},
    {"claimingAHugeSize", svgRoot("width='40000' height='40000'")},
    {"withAViewBoxToo", svgRoot("viewBox='0 0 10 20' width='100' height='60'")},
    {"afterADeclarationAndAComment",
     "<?xml version='1.0' encoding='UTF-8'?>\n<!-- drawn by hand -->\n" +
         svgRoot("width='32' height='48'")},
    {"afterADoctype",
     "<!DOCTYPE svg PUBLIC '-//W3C//DTD SVG 1.1//EN' "
     "'http://www.w3.org/Graphics/SVG/1.1/DTD/svg11.dtd'>" + svgRoot("width='32' height='48'")},
    {"withoutTheSvgNamespace", "<svg width='32' height='48'><rect width='5' height='5'/></svg>"},
    {"afterLeadingBlanks", "\n\n   " + svgRoot("width='32' height='48'")},
    {"afterAByteOrderMark", "\xEF\xBB\xBF" + svgRoot("width='32' height='48'")},
    // Sizes that Qt's reader works out otherwise.
    {"aViewBoxAlone", svgRoot("viewBox='0 0 70 30'")},
    {"noSizeAtAll", svgRoot("")},
    {"millimetres", svgRoot("width='30mm' height='20mm'")},
    {"points", svgRoot("width='30pt' height='20pt'")},
    {"percentages", svgRoot("viewBox='0 0 70 30' width='50%' height='100%'")},
    {"aWidthOfNothing", svgRoot("viewBox='0 0 70 30' width='0' height='60'")},
    {"lessThanAPixel", svgRoot("viewBox='0 0 70 30' width='0.5' height='60'")},
    {"aWidthOnly", svgRoot("width='100'")},
    {"signedNumbers", svgRoot("width='+100' height='60'")},
    {"blanksAroundTheNumber", svgRoot("width=' 100 ' height='60'")},
    {"anExponent", svgRoot("width='1e2' height='60'")},
    // No picture at all.
    {"cutShort", "<svg xmlns='http://www.w3.org/2000/svg' width='10' height='10'><rect"},
    {"brokenAfterTheRoot", svgRoot("width='10' height='10'") + "<trailing"},
    {"anotherRoot", "<?xml version='1.0'?><html width='10' height='10'></html>"},
    {"aPrefixedRoot",
     "<s:svg xmlns:s='http://www.w3.org/2000/svg' width='10' height='10'></s:svg>"},
    {"aPngNamedSvg", redPng()},
    {"text", "Ανάγκη: νερό, φαγητό\r\n"},
    {"nothing", ""},
};
// clang-format on

void PrintTo(const SvgCase& svgCase, std::ostream* out)
{
    *out << svgCase.name;
}

class SvgHeaders : public ::testing::TestWithParam<SvgCase> {};

INSTANTIATE_TEST_SUITE_P(PictureReader, SvgHeaders, ::testing::ValuesIn(kSvgCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The component reads an SVG picture's size from its root, without Qt's reader building the
// document: the bar shows each file as Qt's reader would, at the size it gives it or not at all.
TEST_P(SvgHeaders, areReadAsQtsReaderReadsThem)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath(QStringLiteral("picture.svg"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(GetParam().content);
    file.close();

    EXPECT_EQ(readPictureHeader(path), qtHeader(path));
}

} // namespace
} // namespace halvenrow
