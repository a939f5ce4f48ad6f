#include "support/bad_input_fixture.h"

#include "window/module_context.h"

#include <halvenrow/error.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <memory>

namespace halvenrow::testing {

namespace {

QByteArray bigEndian32(quint32 value)
{
    QByteArray bytes;
    // The counter is signed so that it can fall below zero and end the loop: 0x01020304 gives 01
    // 02 03 04.
    for (int shift = 24; shift >= 0; shift -= 8) {
        bytes += static_cast<char>((value >> shift) & 0xFFU);
    }
    return bytes;
}

QByteArray littleEndian16(quint16 value)
{
    return QByteArray{static_cast<char>(value & 0xFFU), static_cast<char>(value >> 8U)};
}

// The CRC-32 that PNG chunks end with.
quint32 crc32Of(const QByteArray& bytes)
{
    quint32 crc = 0xFFFFFFFFU;
    for (const char byte : bytes) {
        // Where char is signed, a byte from 0x80 up would sign-extend and disturb the upper 24
        // bits without this cast.
        crc ^= static_cast<quint8>(byte);
        for (int bit = 0; bit < 8; ++bit) {
            crc = (crc & 1U) != 0 ? (crc >> 1U) ^ 0xEDB88320U : crc >> 1U;
        }
    }
    return ~crc;
}

QByteArray pngChunk(const char* type, const QByteArray& data)
{
    // The checksum covers type and data but not the length, so the two are joined first. The type
    // must have at least four characters.
    const QByteArray typed = QByteArray(type, 4) + data;
    const quint32 crc = crc32Of(typed);
    return bigEndian32(static_cast<quint32>(data.size())) + typed + bigEndian32(crc);
}

} // namespace

void PrintTo(const FileTree& tree, std::ostream* out)
{
    for (const QString& folder : tree.folders) {
        *out << "\n  " << folder.toStdString() << "/";
    }
    for (auto it = tree.files.cbegin(); it != tree.files.cend(); ++it) {
        *out << "\n  " << it.key().toStdString() << " (" << it.value().size() << " bytes: \""
             << it.value().left(40).toPercentEncoding(" []=;\\").toStdString() << "\")";
    }
}

FileTree fileTreeOf(const QString& directory)
{
    FileTree tree;
    const QDir root(directory);
    QDirIterator it(directory,
                    QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QFileInfo info(path);
        const QString relative = root.relativeFilePath(path);
        // A link to a folder fails both tests and is kept as "<not a file>"; the iterator does not
        // descend into it.
        if (info.isDir() && !info.isSymLink()) {
            tree.folders << relative;
        } else if (info.isFile()) {
            QFile file(path);
            // An unreadable file keeps its entry, so its disappearance still shows in a
            // comparison.
            tree.files.insert(relative, file.open(QIODevice::ReadOnly)
                                            ? file.readAll()
                                            : QByteArray("<unreadable>"));
        } else {
            tree.files.insert(relative, QByteArray("<not a file>"));
        }
    }
    // The iterator promises no order and list equality depends on it; the map of files sorts
    // itself.
    tree.folders.sort();
    return tree;
}

QByteArray garbageBytes(qsizetype size, unsigned seed)
{
    QByteArray bytes(size, Qt::Uninitialized);
    unsigned state = seed;
    for (char& byte : bytes) {
        // Unsigned arithmetic wraps, so a seed gives the same bytes on each run. Seed 1 makes the
        // state 1103527590, whose bits 16 to 23 give 0xC6 as the first byte.
        state = state * 1103515245U + 12345U;
        byte = static_cast<char>((state >> 16U) & 0xFFU);
    }
    return bytes;
}

QByteArray pngClaiming(quint32 width, quint32 height)
{
    // 8-bit RGBA; one compressed empty row is all the data there is.
    const QByteArray header =
        bigEndian32(width) + bigEndian32(height) + QByteArray("\x08\x06\x00\x00\x00", 5);
    const QByteArray row(5, '\0');
    // qCompress puts a four-byte length before the zlib stream; IDAT holds the stream alone, hence
    // mid(4).
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + pngChunk("IHDR", header) +
           pngChunk("IDAT", qCompress(row).mid(4)) + pngChunk("IEND", {});
}

QByteArray pngOfOneColour(quint32 width, quint32 height, QRgb colour, int bitsPerPixel)
{
    // Every row all zero bits: the palette's only entry.
    const QByteArray header = bigEndian32(width) + bigEndian32(height) +
                              static_cast<char>(bitsPerPixel) + QByteArray("\x03\x00\x00\x00", 4);
    QByteArray palette;
    palette += static_cast<char>(qRed(colour));
    palette += static_cast<char>(qGreen(colour));
    palette += static_cast<char>(qBlue(colour));
    // Rounds up to whole bytes: 10 pixels of one bit need (10 + 7) / 8 = 2. Widening first keeps
    // large widths from overflowing 32 bits.
    const qsizetype rowBytes = (qsizetype(width) * bitsPerPixel + 7) / 8;
    // Each row starts with a filter byte, zero for none. All rows exist uncompressed here, so
    // 10000 × 10000 at 8 bits takes about 100 MB.
    const QByteArray rows((1 + rowBytes) * qsizetype(height), '\0');
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + pngChunk("IHDR", header) +
           pngChunk("PLTE", palette) + pngChunk("IDAT", qCompress(rows).mid(4)) +
           pngChunk("IEND", {});
}

QByteArray gifClaiming(quint16 width, quint16 height)
{
    QByteArray gif("GIF89a");
    // Logical screen with a global table of two colours.
    gif += littleEndian16(width) + littleEndian16(height) + QByteArray("\x80\x00\x00", 3);
    // The explicit length keeps the zero bytes, at which a plain string constructor would stop.
    gif += QByteArray("\x00\x00\x00\xff\xff\xff", 6);
    // One image as large as the screen, with a one-pixel code stream, then the end.
    gif += ',' + littleEndian16(0) + littleEndian16(0) + littleEndian16(width) +
           littleEndian16(height) + '\0';
    gif += QByteArray("\x02\x02\x44\x01\x00;", 6);
    return gif;
}

BadInputTest::BadInputTest()
    : prompts(installScriptedPrompts(context()))
{
}

std::optional<QString> BadInputTest::startActivate()
{
    try {
        createActivate();
    } catch (const Error& error) {
        return error.message();
    }
    return std::nullopt;
}

void BadInputTest::writeStartup(const QString& bar, const QStringList& extra) const
{
    writeSettings(QStringList{QStringLiteral("[Config]"), QStringLiteral("ActiveForm=") + bar,
                              QStringLiteral("[Parametrs]"), QStringLiteral("Label=Yes")} +
                  extra);
}

QStringList BadInputTest::spokenBy(const QString& bar, int k)
{
    // The log may already hold calls. With 3 before the click and 5 after, entries 3 and 4 are
    // returned.
    const qsizetype before = log.callsOf(QStringLiteral("Communicate")).size();
    clickButton(bar, k);
    QStringList texts;
    const Calls calls = log.callsOf(QStringLiteral("Communicate"));
    for (qsizetype i = before; i < calls.size(); ++i) {
        texts << calls.at(i).arguments.value(0);
    }
    return texts;
}

} // namespace halvenrow::testing
