/*
 * Extracts text from a PDF with regular expressions and zlib rather than a full parser. PdfTexts
 * first collects each object's dictionary and its unpacked stream, then ties the font names to
 * their ToUnicode maps, and last walks the content streams and turns glyph codes into characters.
 * The order matters, since a font may refer to objects that stand later in the file. It relies on
 * the shape of the writer's output: generation 0 objects, fonts named F and a number, and text
 * shown as hexadecimal strings of four-digit codes.
 */
#include "testsupport/PdfText.h"

#include <QFile>
#include <QHash>
#include <QMap>
#include <QRegularExpression>

#include <zlib.h>

namespace uitest {
namespace {

// Unpacks a zlib stream of unknown length in pieces of 16 KB. The loop ends at the stream's end or
// at the first error, and what was unpacked until then is returned; cut-off input ends it too,
// because inflate reports Z_BUF_ERROR once it can make no progress.
QByteArray Inflate(const QByteArray& data) {
    QByteArray out;
    z_stream stream{};
    if (inflateInit(&stream) != Z_OK) {
        return out;
    }
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.constData()));
    stream.avail_in = static_cast<uInt>(data.size());
    char buffer[16384];
    int rc = Z_OK;
    while (rc == Z_OK) {
        stream.next_out = reinterpret_cast<Bytef*>(buffer);
        stream.avail_out = sizeof(buffer);
        rc = inflate(&stream, Z_NO_FLUSH);
        out.append(buffer, static_cast<qsizetype>(sizeof(buffer) - stream.avail_out));
    }
    inflateEnd(&stream);
    return out;
}

using CMap = QHash<uint, QString>;

// Builds the table from glyph code to text out of a ToUnicode stream. Single pairs come from the
// bfchar sections: "<0003> <0041>" maps code 3 to "A". Runs of codes come from the bfrange
// sections, in two forms. A code given twice keeps the later text.
CMap ParseCMap(const QString& text) {
    CMap map;
    static const QRegularExpression chars(QStringLiteral("beginbfchar(.*?)endbfchar"),
                                          QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression pair(QStringLiteral("<([0-9A-Fa-f]+)>\\s*<([0-9A-Fa-f]+)>"));
    static const QRegularExpression ranges(QStringLiteral("beginbfrange(.*?)endbfrange"),
                                           QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression range(QStringLiteral(
        "<([0-9A-Fa-f]+)>\\s*<([0-9A-Fa-f]+)>\\s*(<([0-9A-Fa-f]+)>|\\[([^\\]]*)\\])"));
    // Each four digits are one UTF-16 unit, so a ligature or a surrogate pair becomes several
    // units: "00660069" gives "fi".
    const auto unicode = [](const QString& hex) {
        QString s;
        for (qsizetype i = 0; i + 4 <= hex.size(); i += 4) {
            s += QChar(static_cast<char16_t>(hex.mid(i, 4).toUInt(nullptr, 16)));
        }
        return s;
    };
    for (auto m = chars.globalMatch(text); m.hasNext();) {
        const QString block = m.next().captured(1);
        for (auto p = pair.globalMatch(block); p.hasNext();) {
            const auto match = p.next();
            map.insert(match.captured(1).toUInt(nullptr, 16), unicode(match.captured(2)));
        }
    }
    for (auto m = ranges.globalMatch(text); m.hasNext();) {
        const QString block = m.next().captured(1);
        for (auto r = range.globalMatch(block); r.hasNext();) {
            const auto match = r.next();
            const uint first = match.captured(1).toUInt(nullptr, 16);
            const uint last = match.captured(2).toUInt(nullptr, 16);
            // One start value for the whole run: "<0010> <0012> <0041>" maps 16, 17 and 18 to A, B
            // and C.
            if (!match.captured(4).isEmpty()) {
                const uint base = match.captured(4).toUInt(nullptr, 16);
                for (uint c = first; c <= last; ++c) {
                    map.insert(c, QString(QChar(static_cast<char16_t>(base + (c - first)))));
                }
            } else {
                // A list in brackets gives each code its own text; the shorter of list and range
                // ends the loop.
                static const QRegularExpression hex(QStringLiteral("<([0-9A-Fa-f]+)>"));
                uint c = first;
                for (auto h = hex.globalMatch(match.captured(5)); h.hasNext() && c <= last; ++c) {
                    map.insert(c, unicode(h.next().captured(1)));
                }
            }
        }
    }
    return map;
}

}  // namespace

QStringList PdfTexts(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    // Latin-1 turns every byte into one character and back, so the packed streams pass unchanged
    // through the QString the expressions work on.
    const QString pdf = QString::fromLatin1(file.readAll());
    static const QRegularExpression object(QStringLiteral("(\\d+) 0 obj(.*?)endobj"),
                                           QRegularExpression::DotMatchesEverythingOption);
    // The first group is the dictionary, the second the data; the second is greedy and runs to the
    // last endstream of the object.
    static const QRegularExpression streamBody(
        QStringLiteral("^(.*?)stream\\r?\\n(.*)\\r?\\nendstream"),
        QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression toUnicode(QStringLiteral("/ToUnicode\\s+(\\d+)\\s+0\\s+R"));
    static const QRegularExpression fontRef(QStringLiteral("/(F\\d+)\\s+(\\d+)\\s+0\\s+R"));

    QHash<int, QString> dicts;
    QMap<int, QString> streams;  // by object number: pages in order
    for (auto m = object.globalMatch(pdf); m.hasNext();) {
        const auto match = m.next();
        const int id = match.captured(1).toInt();
        const QString body = match.captured(2);
        const auto s = streamBody.match(body);
        if (s.hasMatch()) {
            dicts.insert(id, s.captured(1));
            QByteArray data = s.captured(2).toLatin1();
            if (s.captured(1).contains(QLatin1String("FlateDecode"))) {
                data = Inflate(data);
            }
            streams.insert(id, QString::fromLatin1(data));
        } else {
            dicts.insert(id, body);
        }
    }
    // Font resource names to the ToUnicode map of their font.
    QHash<QString, CMap> fonts;
    for (auto it = dicts.constBegin(); it != dicts.constEnd(); ++it) {
        // Looks for entries such as "/F7 7 0 R" in every dictionary; objects without a ToUnicode
        // entry are passed over.
        for (auto f = fontRef.globalMatch(it.value()); f.hasNext();) {
            const auto match = f.next();
            const auto u = toUnicode.match(dicts.value(match.captured(2).toInt()));
            if (u.hasMatch()) {
                fonts.insert(match.captured(1), ParseCMap(streams.value(u.captured(1).toInt())));
            }
        }
    }
    QStringList texts;
    static const QRegularExpression block(QStringLiteral("BT(.*?)ET"),
                                          QRegularExpression::DotMatchesEverythingOption);
    // Matches either a font selection or a hexadecimal string, in the order they stand, so each
    // string is read with the font selected before it.
    static const QRegularExpression token(
        QStringLiteral("/(F\\d+)\\s+[-\\d.]+\\s+Tf|<([0-9A-Fa-f]*)>"));
    for (auto it = streams.constBegin(); it != streams.constEnd(); ++it) {
        // Streams that select no font, such as images or the maps themselves, hold no text to
        // read.
        if (!it.value().contains(QLatin1String(" Tf"))) {
            continue;
        }
        for (auto b = block.globalMatch(it.value()); b.hasNext();) {
            QString text;
            // Each block starts without a font; codes before its first Tf add nothing. The pointer
            // stays valid because fonts no longer changes here.
            const CMap* cmap = nullptr;
            for (auto t = token.globalMatch(b.next().captured(1)); t.hasNext();) {
                const auto match = t.next();
                if (!match.captured(1).isEmpty()) {
                    const auto font = fonts.constFind(match.captured(1));
                    cmap = font == fonts.constEnd() ? nullptr : &font.value();
                    continue;
                }
                const QString hex = match.captured(2);
                // "<00240025>" holds the codes 0x24 and 0x25. A code the map lacks adds nothing,
                // and the strings of one block are joined without a gap.
                for (qsizetype i = 0; i + 4 <= hex.size(); i += 4) {
                    const uint code = hex.mid(i, 4).toUInt(nullptr, 16);
                    text += cmap ? cmap->value(code) : QString();
                }
            }
            // The writer's own map gives the space glyph as a tab.
            text.replace(u'\t', u' ');
            if (!text.isEmpty()) {
                texts << text;
            }
        }
    }
    return texts;
}

}  // namespace uitest
