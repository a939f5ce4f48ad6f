#pragma once

#include "fakes/scripted_prompts.h"
#include "support/resize_fixture.h"

#include <QByteArray>
#include <QColor>
#include <QMap>
#include <QString>
#include <QStringList>

#include <optional>
#include <ostream>

namespace halvenrow::testing {

// Every file and folder below a directory, with the bytes of each file, so that a test can show
// that a bad input lost, changed or added nothing.
struct FileTree {
    QMap<QString, QByteArray> files;
    QStringList folders;
    friend bool operator==(const FileTree&, const FileTree&) = default;
};

void PrintTo(const FileTree& tree, std::ostream* out);

FileTree fileTreeOf(const QString& directory);

// Deterministic bytes of every value, as a damaged disk or a wrong file would hold.
QByteArray garbageBytes(qsizetype size, unsigned seed = 1);

// A picture file whose header claims width × height pixels and whose data is a few bytes: what
// a damaged or hostile file looks like to the picture loader.
QByteArray pngClaiming(quint32 width, quint32 height);
QByteArray gifClaiming(quint16 width, quint16 height);
// A real picture of width × height pixels of one colour, small on disk however large it is: a
// palette of that colour, with one, two, four or eight bits a pixel.
QByteArray pngOfOneColour(quint32 width, quint32 height, QRgb colour, int bitsPerPixel = 8);

// The component met by whatever a carer's machine holds: the host, the person and the carer of
// the other fixtures together, and the base directory's whole content for before-and-after
// comparisons.
class BadInputTest : public ResizeTest {
protected:
    BadInputTest();

    FileTree baseTree() const { return fileTreeOf(base()); }

    // Creates the host's Activate object. The failure's message when the creation failed.
    std::optional<QString> startActivate();
    // Halven.ini that starts the given bar with labels shown, followed by the extra lines.
    void writeStartup(const QString& bar, const QStringList& extra = {}) const;

    // The texts the host received for a click on button k of the bar.
    QStringList spokenBy(const QString& bar, int k);

    ScriptedPrompts& prompts;
};

} // namespace halvenrow::testing
