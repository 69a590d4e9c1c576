// The workspace file reader on arbitrary file bytes: lines hold no line feed, a file read only in
// part gives the whole lines of its start, every line the loader acts on has the fields it reads,
// the saved captions split without reading past their parts, and a value written with its
// escapes reads back as it was.
#include <QByteArray>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "core/vb/VbString.h"
#include "core/vb/modStrings.h"
#include "pelk/fuzz/scratch.h"
#include "workspace/WorkSpaceLines.h"

namespace {

using pelk::fuzz::Require;
using namespace workspace;

// What the loader reads of a line it acts on.
void Load(const QStringList& f) {
    Require(f.size() >= 2 && f.size() >= FieldsNeeded(f[1]));
    const int n = LineWorkSpace(f);
    Require(std::abs(n) < 1000000000);
    for (int i = 2; i < 8; ++i) {
        (void)FieldNumber(f, i);
    }
    QString list;
    QString theme;
    ParseWatchCaption(f[4], list, theme);
    Require(!list.contains(modStrings::kTerminator) && !theme.contains(modStrings::kTerminator));
    for (const int32_t edition : {1, 3, 4}) {
        QString exchange;
        QString symbol;
        if (ParseDepthCaption(f[4], edition, exchange, symbol)) {
            Require(!symbol.contains(modStrings::kTerminator));
            Require(!exchange.contains(modStrings::kTerminator));
        }
    }
    (void)BoardSlot(f[4]);
    if (f[1] == QLatin1String("frmStkQt")) {
        (void)f[7].section(u'|', 0, 0);
    }
}

// A value as the writer escapes it, then as the reader splits it from the middle of a line.
void RoundTrip(const QString& value) {
    if (value.contains(modStrings::kTerminator)) {
        return;  // a NUL ends a field wherever it stands
    }
    QString expected = value;
    expected.replace(u'\r', u' ').replace(u'\n', u' ');
    const QStringList fields = SplitWorkSpaceLine(QStringLiteral("1, frmMW, ") +
                                                  EscapeField(value) + QStringLiteral(", x"));
    Require(fields.size() == 4);
    Require(fields[2] == vb::Trim(expected));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    pelk::fuzz::QuietLog();
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const QStringList whole = WorkSpaceFileLines(bytes, true);
    for (const QString& line : whole) {
        Require(!line.contains(u'\n'));
        const QStringList fields = SplitWorkSpaceLine(line);
        Require(!fields.isEmpty());
        if (fields.size() >= 2 && fields.size() >= FieldsNeeded(fields[1])) {
            Load(fields);
        }
    }
    Require(whole.size() <= kMaxWorkSpaceLines);
    // The start of a longer file: its whole lines only, within the bounds of one file.
    const QStringList start = WorkSpaceFileLines(bytes, false);
    Require(start.size() ==
            std::min(bytes.left(kMaxWorkSpaceFileBytes).count('\n'), kMaxWorkSpaceLines));
    for (qsizetype i = 0; i < start.size(); ++i) {
        Require(start[i] == whole[i]);
    }
    RoundTrip(QString::fromLatin1(bytes.left(200)));
    if (!whole.isEmpty()) {
        RoundTrip(whole.back());
    }
    return 0;
}
