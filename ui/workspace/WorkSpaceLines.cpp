/*
 * Turns the bytes of a workspace file into lines, the lines into fields, and the captions held in
 * those fields into their parts. WorkSpaceFileLines bounds the input, SplitWorkSpaceLine cuts one
 * line, and the number helpers read a missing field as 0. EscapeField is the writing side of the
 * same comma rule, so it and the splitter must change together. The functions share no state and
 * can be called in any order.
 */
#include "workspace/WorkSpaceLines.h"

#include <cmath>

#include "core/files/TextLines.h"
#include "core/vb/VbNumber.h"
#include "core/vb/modStrings.h"
#include "pelk/common/editions.h"

using pelk::common::Edition;

namespace workspace {
namespace {

constexpr const char* kBoardCaptions[] = {"Auction Watch", "Bulk Watch", "Foreign Watch",
                                          "Oddlot Watch"};
}  // namespace

QStringList WorkSpaceFileLines(QByteArray bytes, bool wholeFile) {
    if (bytes.size() > kMaxWorkSpaceFileBytes) {
        bytes.truncate(kMaxWorkSpaceFileBytes);
        wholeFile = false;
    }
    // A cut can fall inside a line, so what follows the last LF is dropped; a start without any LF
    // gives no lines at all.
    if (!wholeFile) {
        const qsizetype lastBreak = bytes.lastIndexOf('\n');
        bytes.truncate(lastBreak >= 0 ? lastBreak + 1 : 0);
    }
    // Line by line, so that only the lines kept are made.
    QStringList lines;
    qsizetype begin = 0;
    while (begin < bytes.size() && lines.size() < kMaxWorkSpaceLines) {
        const qsizetype lf = bytes.indexOf('\n', begin);
        const qsizetype end = lf < 0 ? bytes.size() : lf;
        QString line = QString::fromLatin1(bytes.constData() + begin, end - begin);
        files::ChopLineEnd(line);
        lines << line;
        if (lf < 0) {
            break;
        }
        begin = lf + 1;
    }
    return lines;
}

QStringList SplitWorkSpaceLine(const QString& line) {
    return modStrings::SplitString(line, u",", u"\\", true);
}

double FieldNumber(const QStringList& fields, int index) {
    return index < fields.size() ? vb::Val(fields[index]) : 0.0;
}

int LineWorkSpace(const QStringList& fields) {
    const double value = FieldNumber(fields, 0);
    // Converting a double beyond int's range is undefined, so such a value reads as 0, as a
    // missing field does; 0 matches none of the workspaces 1 to 5.
    return std::isfinite(value) && std::abs(value) < 1e9 ? static_cast<int>(value) : 0;
}

bool IsSplitDepthKind(const QString& kind) {
    return kind == QLatin1String("frmMWStkQt");
}

bool IsDepthKind(const QString& kind) {
    return kind == QLatin1String("frmStkQt") || IsSplitDepthKind(kind);
}

// The counts follow the highest field the loader indexes without a check: f[7] for a depth window,
// f[6] for frmSecurityInfo, f[4] for the rest. A loader that reads further needs a higher count
// here.
int FieldsNeeded(const QString& kind) {
    if (IsDepthKind(kind)) {
        return 8;
    }
    if (kind == QLatin1String("frmSecurityInfo")) {
        return 7;
    }
    return 5;
}

QString EscapeField(const QString& value) {
    QString text = value;
    text.replace(u'\r', u' ').replace(u'\n', u' ');
    text.replace(QStringLiteral(","), QStringLiteral("\\,"));
    // The reader would take "\," for an escaped comma; the blank is trimmed away on reading.
    if (text.endsWith(u'\\')) {
        text += u' ';
    }
    return text;
}

int16_t BoardSlot(const QString& caption) {
    const QString trimmed = caption.trimmed();
    for (int16_t b = 0; b < 4; ++b) {
        if (trimmed == QLatin1String(kBoardCaptions[b])) {
            return b;
        }
    }
    return -1;
}

bool ParseDepthCaption(const QString& caption, int32_t edition, QString& exchange,
                       QString& symbol) {
    QString text = caption;
    text.replace(u'[', u' ').replace(u']', u' ');
    const QStringList pieces = modStrings::SplitString(text, u"-", u"\\", true);
    // Outside Mbrtl, "D-X/N-AB-C" gives exchange "X" and symbol "AB-C". Under Mbrtl the exchange
    // part holds a hyphen itself, hence the fourth piece: "D-X-Y/N-AB" gives "X-Y" and "AB".
    if (pieces.size() < 3 || (edition == Edition::Mbrtl && pieces.size() < 4)) {
        return false;
    }
    QString part;
    if (edition == Edition::Mbrtl) {
        part = pieces[1] + QLatin1Char('-') + pieces[2];
        symbol = pieces[3];
    } else {
        part = pieces[1];
        symbol = pieces.mid(2).join(QLatin1Char('-'));
    }
    // The splitter's end marker closes the caption's last piece.
    symbol.remove(modStrings::kTerminator);
    exchange = modStrings::SplitString(part, u"/", u"\\", true).value(0);
    exchange.remove(modStrings::kTerminator);
    return true;
}

void ParseWatchCaption(const QString& caption, QString& listName, QString& theme) {
    QString text = caption;
    // With both separators made one, "A::B::C-D-E" splits into five fields, list C and theme E; a
    // shorter caption leaves the missing part empty.
    text.replace(QStringLiteral("-"), QStringLiteral("::"));
    text.replace(u'[', u' ').replace(u']', u' ');
    const QStringList fields = modStrings::SplitString(text, u"::", u"\\", true);
    listName = fields.value(2);
    theme = fields.value(4);
    listName.remove(modStrings::kTerminator);
    theme.remove(modStrings::kTerminator);
}

}  // namespace workspace
