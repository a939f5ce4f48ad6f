#pragma once

#include "controls/picture_decoder.h"

#include <QTest>

namespace halvenrow::testing {

// Waits until every picture asked for is decoded and handed to its button, as the person waits
// for the pictures to appear; false when that takes longer than the wait allows.
inline bool waitForPictures(int timeoutMs = 5000)
{
    return QTest::qWaitFor([] { return !PictureDecoder::busy(); }, timeoutMs);
}

} // namespace halvenrow::testing
