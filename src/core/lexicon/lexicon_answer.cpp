/*
 * Writes and reads the line-based answers that carry lexicon rows between two processes. On the
 * way out an AnswerWriter puts down the header, counts the rows it is given and closes with that
 * count. On the way back readFrame checks the header and end line first, hands each line between
 * them to a callback that builds a row, and compares the count last. Rows are therefore
 * provisional until readFrame succeeds; the parsers drop them all when it does not. The field
 * readers are strict about spelling, so a change on the writing side needs its match on the
 * reading side.
 */
#include "lexicon/lexicon_answer.h"

#include <QByteArrayView>
#include <QDir>

#include <array>
#include <limits>
#include <optional>
#include <utility>

namespace halvenrow {
namespace {

// Ends in a blank because the kind's name is appended directly. readFrame compares the whole first
// line, so an answer with another version number is refused.
constexpr QByteArrayView kFormat = "halvenrow-lexicon 1 ";
constexpr QByteArrayView kLanguageTable = "Language";
constexpr QByteArrayView kNatLangRepTable = "NatLangRep";
constexpr QByteArrayView kVisLangRepTable = "VisLangRep";
constexpr QByteArrayView kPicVidTable = "PicVid";
constexpr QByteArrayView kErrorTag = "error";
constexpr QByteArrayView kEndTag = "end";

QByteArrayView kindName(AnswerKind kind)
{
    return kind == AnswerKind::Languages ? QByteArrayView("languages") : QByteArrayView("pictures");
}

// Working on single bytes is enough: in UTF-8 every byte of a multi-byte character is 128 or above
// and cannot be taken for a tab or backslash. The backslash is escaped too, so that a backslash
// followed by the letter n stays distinct from a line feed.
QByteArray escaped(const QString& text)
{
    const QByteArray utf8 = text.toUtf8();
    QByteArray out;
    out.reserve(utf8.size());
    for (const char c : utf8) {
        switch (c) {
        case '\\':
            out += "\\\\";
            break;
        case '\t':
            out += "\\t";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        default:
            out += c;
        }
    }
    return out;
}

// Writes the lines of one answer and counts its rows.
class AnswerWriter {
public:
    explicit AnswerWriter(AnswerKind kind)
    {
        m_bytes += kFormat.toByteArray() + kindName(kind).toByteArray() + '\n';
    }

    void row(QByteArrayView table, const QList<QByteArray>& fields)
    {
        line(table, fields);
        ++m_rows;
    }

    // Does not count, which is why the error line goes through here and not through row: readFrame
    // accepts an error only with a count of 0.
    void line(QByteArrayView tag, const QList<QByteArray>& fields)
    {
        m_bytes += tag.toByteArray();
        for (const QByteArray& field : fields) {
            m_bytes += '\t' + field;
        }
        m_bytes += '\n';
    }

    // Moves the buffer out, so this is the last call on a writer.
    QByteArray finish()
    {
        line(kEndTag, {QByteArray::number(m_rows)});
        return std::move(m_bytes);
    }

private:
    QByteArray m_bytes;
    qsizetype m_rows = 0;
};

// A whole number as the writer writes it: decimal digits, a minus sign only before a number
// other than zero, no leading zeros, within 32 bits.
std::optional<int32_t> integerField(QByteArrayView field)
{
    const bool negative = field.startsWith('-');
    const QByteArrayView digits = negative ? field.sliced(1) : field;
    // Ten digits reach at most 9999999999, so the sum below cannot overflow 64 bits. Spellings
    // such as "007" and "-0" are refused here, which leaves one spelling for each number.
    if (digits.isEmpty() || digits.size() > 10 || (digits.size() > 1 && digits.front() == '0') ||
        (negative && digits == "0")) {
        return std::nullopt;
    }
    int64_t value = 0;
    for (const char c : digits) {
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
        value = value * 10 + (c - '0');
    }
    value = negative ? -value : value;
    // Ten digits can still exceed 32 bits: 2147483648 is refused, while -2147483648 just fits.
    if (value < std::numeric_limits<int32_t>::min() ||
        value > std::numeric_limits<int32_t>::max()) {
        return std::nullopt;
    }
    return static_cast<int32_t>(value);
}

// A text as the writer escapes it: valid UTF-8, no raw carriage return, only the four escapes.
std::optional<QString> textField(QByteArrayView field)
{
    // Without a backslash there is nothing to undo, so the bytes are decoded as they stand.
    if (!field.contains('\\') && !field.contains('\r')) {
        return field.isValidUtf8() ? std::optional<QString>(QString::fromUtf8(field))
                                   : std::nullopt;
    }
    QByteArray utf8;
    utf8.reserve(field.size());
    for (qsizetype k = 0; k < field.size(); ++k) {
        const char c = field[k];
        if (c == '\r') {
            return std::nullopt;
        }
        if (c != '\\') {
            utf8 += c;
            continue;
        }
        // Steps on to the escape letter, so the loop does not read it again as plain text; a
        // backslash at the very end has no letter and spoils the field.
        if (++k == field.size()) {
            return std::nullopt;
        }
        switch (field[k]) {
        case '\\':
            utf8 += '\\';
            break;
        case 't':
            utf8 += '\t';
            break;
        case 'n':
            utf8 += '\n';
            break;
        case 'r':
            utf8 += '\r';
            break;
        default:
            return std::nullopt;
        }
    }
    QString text = QString::fromUtf8(utf8);
    // Invalid or overlong sequences decode to replacement characters and encode otherwise.
    if (text.toUtf8() != utf8) {
        return std::nullopt;
    }
    return text;
}

// The tab-separated fields of a line, as many as a record has at most; a line with more has
// count one above that.
constexpr qsizetype kMostFields = 4;
// The fields are views into the answer's bytes, which must outlive them. Those past count stay
// empty.
struct Fields {
    std::array<QByteArrayView, kMostFields> at;
    qsizetype count = 0;
};

Fields fieldsOf(QByteArrayView line)
{
    Fields fields;
    qsizetype start = 0;
    for (;;) {
        const qsizetype tab = line.indexOf('\t', start);
        // Tested before storing, so a fifth field only raises count to 5 and is never written past
        // the array; the callers' exact comparisons then refuse the line. An empty line still
        // yields one empty field.
        if (fields.count == kMostFields) {
            ++fields.count;
            return fields;
        }
        fields.at.at(static_cast<std::size_t>(fields.count++)) =
            line.sliced(start, (tab < 0 ? line.size() : tab) - start);
        if (tab < 0) {
            return fields;
        }
        start = tab + 1;
    }
}

// What the frame of a well-formed answer says: the fault of an error answer, none for rows.
struct Frame {
    std::optional<QString> fault;
};

// Reads the frame of an answer of that kind: the header, the lines between it and the end line,
// and the end line's count. Calls onRow with the fields of each line unless the answer is an
// error; onRow returns false for a line it cannot read. Nothing when the answer is malformed.
template <typename OnRow>
std::optional<Frame> readFrame(QByteArrayView answer, AnswerKind kind, OnRow onRow)
{
    const qsizetype headerEnd = answer.indexOf('\n');
    // The order matters: a closing line feed guarantees that headerEnd was found before it is used
    // as a length. A header that is also the last line leaves no room for an end line.
    if (!answer.endsWith('\n') || headerEnd == answer.size() - 1 ||
        answer.first(headerEnd) != kFormat.toByteArray() + kindName(kind).toByteArray()) {
        return std::nullopt;
    }
    // Starts before the final line feed to find the one that closes the previous line. With a
    // one-letter header, a line feed, "end", a tab, "0" and a line feed, the size is 8 and both
    // headerEnd and bodyEnd are 1: the end line has 8 - 1 - 2 = 5 bytes and the body none.
    const qsizetype bodyEnd = answer.lastIndexOf('\n', answer.size() - 2);
    const Fields end = fieldsOf(answer.sliced(bodyEnd + 1, answer.size() - bodyEnd - 2));
    const std::optional<int32_t> count =
        end.count == 2 && end.at[0] == kEndTag ? integerField(end.at[1]) : std::nullopt;
    if (!count) {
        return std::nullopt;
    }
    // Keeps its last line feed, so the search for lineEnd below succeeds for every line.
    const QByteArrayView body = answer.sliced(headerEnd + 1, bodyEnd - headerEnd);
    // Only an error line that stands alone is a fault. Among other lines it goes to onRow, which
    // refuses it as an unknown table.
    if (body.startsWith(kErrorTag.toByteArray() + '\t') && body.indexOf('\n') == body.size() - 1) {
        const Fields error = fieldsOf(body.chopped(1));
        std::optional<QString> fault = error.count == 2 ? textField(error.at[1]) : std::nullopt;
        if (!fault || fault->isEmpty() || *count != 0) {
            return std::nullopt;
        }
        return Frame{std::move(fault)};
    }
    qsizetype rows = 0;
    for (qsizetype start = 0; start < body.size(); ++rows) {
        const qsizetype lineEnd = body.indexOf('\n', start);
        if (!onRow(fieldsOf(body.sliced(start, lineEnd - start)))) {
            return std::nullopt;
        }
        start = lineEnd + 1;
    }
    // A negative count passes integerField but can never match here.
    if (rows != *count) {
        return std::nullopt;
    }
    return Frame{};
}

} // namespace

QString lexiconFailure(const QString& nativeFile, const QString& what)
{
    // Both texts are filled in by one arg call, so a "%2" inside the file's path is not taken for
    // a placeholder.
    return QStringLiteral("The lexicon \"%1\" %2.").arg(QDir::toNativeSeparators(nativeFile), what);
}

QByteArray writeLanguagesAnswer(const QList<LanguageRow>& rows)
{
    AnswerWriter writer(AnswerKind::Languages);
    for (const LanguageRow& row : rows) {
        writer.row(kLanguageTable, {escaped(row.id), escaped(row.nameGR), escaped(row.type)});
    }
    return writer.finish();
}

QByteArray writePicturesAnswer(const PictureTables& tables)
{
    // The three loops must keep this order, because parsePicturesAnswer only moves forward through
    // the tables.
    AnswerWriter writer(AnswerKind::Pictures);
    for (const NatLangRepRow& row : tables.natLangRep) {
        writer.row(kNatLangRepTable, {QByteArray::number(row.ilid), QByteArray::number(row.langId),
                                      escaped(row.literal)});
    }
    for (const VisLangRepRow& row : tables.visLangRep) {
        writer.row(kVisLangRepTable, {QByteArray::number(row.ilid), QByteArray::number(row.langId),
                                      QByteArray::number(row.id)});
    }
    for (const PicVidRow& row : tables.picVid) {
        writer.row(kPicVidTable, {QByteArray::number(row.visRepId), escaped(row.picVidFile)});
    }
    return writer.finish();
}

QByteArray writeFaultAnswer(AnswerKind kind, const QString& what)
{
    // The complaint must not be empty, since readFrame refuses an error without text.
    AnswerWriter writer(kind);
    writer.line(kErrorTag, {escaped(what)});
    return writer.finish();
}

std::optional<LanguagesAnswer> parseLanguagesAnswer(const QByteArray& answer)
{
    LanguagesAnswer parsed;
    const auto onRow = [&parsed](const Fields& fields) {
        if (fields.count != 4 || fields.at[0] != kLanguageTable) {
            return false;
        }
        std::optional<QString> id = textField(fields.at[1]);
        std::optional<QString> nameGR = textField(fields.at[2]);
        std::optional<QString> type = textField(fields.at[3]);
        if (!id || !nameGR || !type) {
            return false;
        }
        parsed.rows.append({std::move(*id), std::move(*nameGR), std::move(*type)});
        return true;
    };
    // For an error answer readFrame never calls onRow, so a fault comes with an empty row list.
    std::optional<Frame> frame = readFrame(answer, AnswerKind::Languages, onRow);
    if (!frame) {
        return std::nullopt;
    }
    parsed.fault = std::move(frame->fault);
    return parsed;
}

std::optional<PicturesAnswer> parsePicturesAnswer(const QByteArray& answer)
{
    PicturesAnswer parsed;
    // The tables in their order; a row of an earlier table after a later one is out of place.
    const std::array<QByteArrayView, 3> order{kNatLangRepTable, kVisLangRepTable, kPicVidTable};
    // Kept from line to line and only ever raised. A first line of VisLangRep moves it from 0 to
    // 1, skipping a table without rows; a NatLangRep line after that runs it to 3, where no branch
    // matches and the answer is refused.
    std::size_t table = 0;
    const auto onRow = [&](const Fields& fields) {
        while (table < order.size() && fields.at[0] != order.at(table)) {
            ++table;
        }
        if (table == 0 && fields.count == 4) {
            const std::optional<int32_t> ilid = integerField(fields.at[1]);
            const std::optional<int32_t> langId = integerField(fields.at[2]);
            std::optional<QString> literal = textField(fields.at[3]);
            if (!ilid || !langId || !literal) {
                return false;
            }
            parsed.tables.natLangRep.append({*ilid, *langId, std::move(*literal)});
        } else if (table == 1 && fields.count == 4) {
            const std::optional<int32_t> ilid = integerField(fields.at[1]);
            const std::optional<int32_t> langId = integerField(fields.at[2]);
            const std::optional<int32_t> id = integerField(fields.at[3]);
            if (!ilid || !langId || !id) {
                return false;
            }
            parsed.tables.visLangRep.append({*ilid, *langId, *id});
        } else if (table == 2 && fields.count == 3) {
            const std::optional<int32_t> visRepId = integerField(fields.at[1]);
            std::optional<QString> picVidFile = textField(fields.at[2]);
            if (!visRepId || !picVidFile) {
                return false;
            }
            parsed.tables.picVid.append({*visRepId, std::move(*picVidFile)});
        } else {
            return false;
        }
        return true;
    };
    std::optional<Frame> frame = readFrame(answer, AnswerKind::Pictures, onRow);
    if (!frame) {
        return std::nullopt;
    }
    parsed.fault = std::move(frame->fault);
    return parsed;
}

} // namespace halvenrow
