/*
 * Reads a buffer through a CancellableDevice and sets the shared flag at different moments. Until
 * then the device passes on the source's data; afterwards it reports its end, and an XML reader on
 * top of it comes to an end too.
 */
#include "controls/cancellable_device.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QXmlStreamReader>

#include <atomic>

namespace halvenrow {
namespace {

class CancellableDeviceTest : public ::testing::Test {
protected:
    CancellableDeviceTest()
        : source(&bytes)
    {
        source.open(QIODevice::ReadOnly);
    }

    // The text is 5 + 20000 + 6 = 20011 bytes long. The source uses these bytes and the device
    // uses the source and the flag, so the device is declared last and destroyed first.
    QByteArray bytes = QByteArray("<svg>") + QByteArray("<g/>").repeated(5000) + "</svg>";
    QBuffer source;
    std::atomic<bool> cancelled{false};
    CancellableDevice device{source, cancelled};
};

TEST_F(CancellableDeviceTest, readsAndSeeksItsSourceUntilStopped)
{
    EXPECT_EQ(device.size(), bytes.size());
    EXPECT_EQ(device.read(5), QByteArray("<svg>"));
    ASSERT_TRUE(device.seek(bytes.size() - 6));
    EXPECT_EQ(device.readAll(), QByteArray("</svg>"));
    EXPECT_TRUE(device.atEnd());
}

TEST_F(CancellableDeviceTest, stoppedItEndsWhereItIs)
{
    // Most of the source is still unread when the flag is set, so the end seen below comes from
    // the flag and not from the data.
    device.read(100);
    cancelled = true;
    EXPECT_EQ(device.read(10), QByteArray());
    EXPECT_TRUE(device.atEnd());
    EXPECT_EQ(device.bytesAvailable(), 0);
}

TEST_F(CancellableDeviceTest, anXmlReaderStoppedHalfWayFinishes)
{
    QXmlStreamReader reader(&device);
    int tokens = 0;
    // Bounded, so that a reader that keeps asking fails the test instead of hanging it.
    while (!reader.atEnd() && tokens < 1000000) {
        reader.readNext();
        if (++tokens == 100) {
            // The reader may still hand out tokens from data it has already buffered, so no exact
            // count is expected.
            cancelled = true;
        }
    }
    EXPECT_TRUE(reader.atEnd());
    EXPECT_LT(tokens, 1000000);
}

} // namespace
} // namespace halvenrow
