#include "ini/ini_file.h"

#include "codec/cp1253.h"

#include <halvenrow/error.h>

#include <QStringView>

#include <optional>

namespace halvenrow {

namespace {

// Positions in the decoded text are byte offsets in the file: the code page turns every byte
// into exactly one UTF-16 unit (an undefined byte into a private-use character). So the file is
// decoded once, parsed as text, and changed by splicing its original bytes.

struct Span {
    qsizetype begin = 0;
    qsizetype end = 0;

    qsizetype size() const { return end - begin; }
};

// One line: its content, then its line end (CR LF, a lone LF, or nothing for a final line
// without one). A CR not followed by LF belongs to the content.
struct Line {
    Span content;
    qsizetype end = 0;

    bool hasLineEnd() const { return end > content.end; }
};

bool isBlank(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\v' || c == u'\f';
}

Span trimmed(QStringView text, Span span)
{
    while (span.begin < span.end && isBlank(text[span.begin])) {
        ++span.begin;
    }
    while (span.end > span.begin && isBlank(text[span.end - 1])) {
        --span.end;
    }
    return span;
}

QStringView view(QStringView text, Span span)
{
    return text.sliced(span.begin, span.size());
}

QStringView trimmedName(const QString& name)
{
    return view(name, trimmed(name, {0, name.size()}));
}

class LineReader {
public:
    explicit LineReader(QStringView text)
        : m_text(text)
    {
    }

    std::optional<Line> next()
    {
        if (m_position >= m_text.size()) {
            return std::nullopt;
        }
        Line line;
        line.content.begin = m_position;
        const qsizetype lineFeed = m_text.indexOf(u'\n', m_position);
        if (lineFeed < 0) {
            line.content.end = m_text.size();
            line.end = m_text.size();
        } else {
            const bool crlf = lineFeed > m_position && m_text[lineFeed - 1] == u'\r';
            line.content.end = crlf ? lineFeed - 1 : lineFeed;
            line.end = lineFeed + 1;
        }
        m_position = line.end;
        return line;
    }

private:
    QStringView m_text;
    qsizetype m_position = 0;
};

enum class LineKind { Other, Comment, Section, Key };

struct ParsedLine {
    LineKind kind = LineKind::Other;
    Span name;
    Span value;
};

ParsedLine parseLine(QStringView text, Span content)
{
    const Span body = trimmed(text, content);
    if (body.size() == 0) {
        return {};
    }
    const QStringView bodyText = view(text, body);
    if (bodyText.front() == u';') {
        return {LineKind::Comment, {}, {}};
    }
    if (bodyText.front() == u'[') {
        const qsizetype close = bodyText.lastIndexOf(u']');
        if (close > 0) {
            return {LineKind::Section, trimmed(text, {body.begin + 1, body.begin + close}), {}};
        }
        // Without a ']' it is no section line, but it may still be a key line.
    }
    const qsizetype equals = bodyText.indexOf(u'=');
    if (equals < 0) {
        return {};
    }
    return {LineKind::Key, trimmed(text, {body.begin, body.begin + equals}),
            trimmed(text, {body.begin + equals + 1, body.end})};
}

bool sameName(QStringView a, QStringView b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// Where a key lives: the first matching section and, in it, the first matching key.
struct Location {
    std::optional<Line> sectionLine;
    std::optional<Line> lastKeyLine;
    std::optional<Line> keyLine;
    ParsedLine key;
};

Location locate(QStringView text, QStringView section, QStringView key)
{
    Location location;
    LineReader reader(text);
    while (const std::optional<Line> line = reader.next()) {
        const ParsedLine parsed = parseLine(text, line->content);
        if (parsed.kind == LineKind::Section) {
            if (location.sectionLine) {
                break; // the first matching section has ended
            }
            if (sameName(view(text, parsed.name), section)) {
                location.sectionLine = line;
            }
        } else if (parsed.kind == LineKind::Key && location.sectionLine) {
            location.lastKeyLine = line;
            if (sameName(view(text, parsed.name), key)) {
                location.keyLine = line;
                location.key = parsed;
                break;
            }
        }
    }
    return location;
}

QStringView unquoted(QStringView value)
{
    if (value.size() >= 2 && value.front() == value.back() &&
        (value.front() == u'"' || value.front() == u'\'')) {
        return value.sliced(1, value.size() - 2);
    }
    return value;
}

// CR LF, unless every line end of the file is a lone LF.
QByteArray newLineEnd(const QByteArray& content)
{
    bool anyLineEnd = false;
    for (qsizetype lineFeed = content.indexOf('\n'); lineFeed >= 0;
         lineFeed = content.indexOf('\n', lineFeed + 1)) {
        if (lineFeed > 0 && content[lineFeed - 1] == '\r') {
            return QByteArrayLiteral("\r\n");
        }
        anyLineEnd = true;
    }
    return anyLineEnd ? QByteArrayLiteral("\n") : QByteArrayLiteral("\r\n");
}

QByteArray encodeForLine(QStringView text, const char* what)
{
    if (text.contains(u'\n') || text.contains(u'\r')) {
        throw Error(
            QStringLiteral("The %1 \"%2\" holds a line break.").arg(QLatin1StringView(what), text));
    }
    cp1253::Encoded encoded = cp1253::encode(text.toString());
    if (!encoded.unencodable.isEmpty()) {
        const qsizetype at = encoded.unencodable.front();
        const qsizetype length = text[at].isHighSurrogate() && at + 1 < text.size() ? 2 : 1;
        throw Error(QStringLiteral("The %1 \"%2\" has a character that the Greek code page lacks: "
                                   "\"%3\".")
                        .arg(QLatin1StringView(what), text, text.sliced(at, length)));
    }
    return encoded.bytes;
}

QByteArray insertedAfter(const QByteArray& content, const Line& line, const QByteArray& lines,
                         const QByteArray& lineEnd)
{
    if (!line.hasLineEnd()) {
        return content + lineEnd + lines; // only the final line can lack a line end
    }
    QByteArray result = content;
    return result.insert(line.end, lines);
}

} // namespace

QString readProfileValue(const QByteArray& content, const QString& section, const QString& key,
                         const QString& defaultValue)
{
    const QString text = cp1253::decode(content);
    const Location location = locate(text, trimmedName(section), trimmedName(key));
    if (!location.keyLine) {
        return defaultValue;
    }
    return unquoted(view(text, location.key.value)).toString();
}

QByteArray writeProfileValue(const QByteArray& content, const QString& section, const QString& key,
                             const QString& value)
{
    const QStringView sectionName = trimmedName(section);
    const QStringView keyName = trimmedName(key);
    const QByteArray valueBytes = encodeForLine(value, "value");
    const QString text = cp1253::decode(content);
    const Location location = locate(text, sectionName, keyName);

    if (location.keyLine) {
        // The key keeps the file's own spelling and bytes; only the value changes.
        const Span name = location.key.name;
        QByteArray result = content.first(location.keyLine->content.begin);
        result += content.sliced(name.begin, name.size());
        result += '=';
        result += valueBytes;
        result += content.sliced(location.keyLine->content.end);
        return result;
    }

    const QByteArray lineEnd = newLineEnd(content);
    const QByteArray keyLine = encodeForLine(keyName, "key") + '=' + valueBytes + lineEnd;
    if (location.sectionLine) {
        const Line& after = location.lastKeyLine ? *location.lastKeyLine : *location.sectionLine;
        return insertedAfter(content, after, keyLine, lineEnd);
    }

    QByteArray result = content;
    if (!result.isEmpty() && !result.endsWith('\n')) {
        result += lineEnd;
    }
    result += '[' + encodeForLine(sectionName, "section") + ']' + lineEnd;
    result += keyLine;
    return result;
}

} // namespace halvenrow
