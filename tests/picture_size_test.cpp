#include "bar/picture_size.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>

// Failures print sizes as sizes.
static void PrintTo(const QSize& size, std::ostream* out)
{
    *out << size.width() << " x " << size.height();
}

namespace halvenrow {
namespace {

struct DecodeCase {
    const char* name;
    QSize picture;
    bool vector;
    QSize area;
    std::optional<QSize> held;
    std::optional<QSize> decode;
};

// clang-format off
const DecodeCase kDecodeCases[] = {
    // A huge picture in a bar button: decoded a quarter larger than it fills, never whole.
    {"hugeSquareFirstTime", {5600, 5600}, false, {92, 100}, std::nullopt, QSize(115, 115)},
    {"hugeWideFirstTime", {8000, 2000}, false, {92, 100}, std::nullopt, QSize(115, 28)},
    // Smaller than the button: decoded whole, and then enough at any size.
    {"smallFirstTime", {16, 16}, false, {92, 100}, std::nullopt, QSize(16, 16)},
    {"smallHeldWholeInALargerButton", {16, 16}, false, {400, 400}, QSize(16, 16), std::nullopt},
    {"justLargerThanTheButton", {100, 100}, false, {92, 92}, std::nullopt, QSize(100, 100)},
    // What is held serves a smaller button, or one that grew by less than the headroom.
    {"heldForTheSameSize", {5600, 5600}, false, {92, 100}, QSize(115, 115), std::nullopt},
    {"heldForALargerSize", {5600, 5600}, false, {46, 46}, QSize(115, 115), std::nullopt},
    {"grownWithinTheHeadroom", {5600, 5600}, false, {110, 115}, QSize(115, 115), std::nullopt},
    {"heldAPixelShortFromRounding", {5600, 5600}, false, {116, 116}, QSize(115, 115),
     std::nullopt},
    // A bar made larger: decoded again for the new size, with its headroom.
    {"grownBeyondWhatIsHeld", {5600, 5600}, false, {200, 300}, QSize(115, 115), QSize(250, 250)},
    {"grownUpToTheWholePicture", {300, 300}, false, {280, 280}, QSize(115, 115), QSize(300, 300)},
    // A vector picture is drawn exactly at the size it fills, larger or smaller.
    {"vectorFirstTime", {20, 20}, true, {92, 100}, std::nullopt, QSize(92, 92)},
    {"vectorHeldAtThatSize", {20, 20}, true, {92, 100}, QSize(92, 92), std::nullopt},
    {"vectorShownSmaller", {20, 20}, true, {46, 46}, QSize(92, 92), QSize(46, 46)},
    {"vectorShownLargerThanItClaims", {40000, 40000}, true, {92, 92}, std::nullopt,
     QSize(92, 92)},
    // Nothing to fill.
    {"emptyArea", {5600, 5600}, false, {0, 100}, std::nullopt, std::nullopt},
    {"emptyVectorArea", {20, 20}, true, {92, 0}, std::nullopt, std::nullopt},
};
// clang-format on

class SizeToDecode : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(SizeToDecode, decodesSharpForTheAreaAndNeverForLess)
{
    const DecodeCase& c = GetParam();
    EXPECT_EQ(sizeToDecode(c.picture, c.vector, c.area, c.held), c.decode);
}

INSTANTIATE_TEST_SUITE_P(PictureSize, SizeToDecode, ::testing::ValuesIn(kDecodeCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace halvenrow
