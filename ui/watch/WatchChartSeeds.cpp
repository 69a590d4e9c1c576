/*
 * Lists a folder's CSV files with their times of last change, and copies the data records of an
 * earlier file into a chart file named after the running process. BuildChartList makes and sorts
 * the entries, Seed walks them from the end so that the latest time of day wins, and CreateGraph
 * and CreateInsGraph apply both to the stats folder. CreateGraph keeps its list in a
 * function-local static; CreateInsGraph reads that list but does not store one it makes itself.
 */
#include "watch/WatchChartSeeds.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>

#include "core/prompt/Prompt.h"
#include "pelk/platform/paths.h"
#include "pelk/platform/process.h"
#include "pelk/platform/registry.h"

namespace watch::charts {
namespace {

// Seed cuts the source into pieces of exactly this many bytes, line ends included. Rows of another
// length would drift out of step, and the digit test would look at the wrong byte.
constexpr qint64 kRecord = 70;

struct Kept {
    QStringList list;
    // Tells a kept list that is empty from no list at all.
    bool ready = false;
};
Kept& State() {
    static Kept kept;
    return kept;
}

QString FileOf(const QString& entry) {
    const QString t = entry.trimmed();
    // Cuts the blank and the eight characters of time: "12.ABC.CSV 09:15:00" leaves "12.ABC.CSV".
    // A shorter entry gives an empty name.
    return t.left(std::max<qsizetype>(t.size() - 9, 0));
}

}  // namespace

QStringList SortTheArray(QStringList entries) {
    // Zero-padded 24-hour times order correctly as text. The date plays no part: a file changed
    // yesterday at 23:00 sorts after one changed today at 09:00.
    std::stable_sort(entries.begin(), entries.end(), [](const QString& a, const QString& b) {
        return a.trimmed().right(8) < b.trimmed().right(8);
    });
    return entries;
}

std::optional<QStringList> BuildChartList(const QString& folder) {
    const QDir dir(folder);
    if (folder.isEmpty() || !dir.exists()) {
        return std::nullopt;
    }
    QStringList entries;
    for (const QFileInfo& f : dir.entryInfoList({QStringLiteral("*.CSV"), QStringLiteral("*.csv")},
                                                QDir::Files, QDir::Name | QDir::IgnoreCase)) {
        entries << f.fileName() + QLatin1Char(' ') +
                       f.lastModified().time().toString(QStringLiteral("HH:mm:ss"));
    }
    entries.removeDuplicates();
    return SortTheArray(entries);
}

QString TargetName(const QString& key, uint16_t processId) {
    return QString::number(processId) + QLatin1Char('.') + key + QStringLiteral(".CSV");
}

bool Seed(const QString& folder, const QStringList& list, const QString& keys, bool added,
          uint16_t processId, QString& failure) {
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9_-]+$"));
    const QDir dir(folder);
    for (const QString& key : keys.split(QLatin1Char('|'), Qt::SkipEmptyParts)) {
        if (!plain.match(key).hasMatch()) {
            continue;  // no chart file for such a name
        }
        const QString target = TargetName(key, processId);
        if (added && QFileInfo::exists(dir.filePath(target))) {
            continue;
        }
        const QString wanted = added ? key + QStringLiteral(".csv") : key;
        QString source;
        for (auto it = list.crbegin(); it != list.crend(); ++it) {
            const QString name = FileOf(*it);
            // The target itself is no seed.
            if (name.contains(wanted) && name.compare(target, Qt::CaseInsensitive) != 0) {
                source = name;
                break;
            }
        }
        // Having no earlier file is no failure; the target is then not created.
        if (source.isEmpty()) {
            continue;
        }
        QFile in(dir.filePath(source));
        if (!in.open(QIODevice::ReadOnly)) {
            // The closing number tells the steps apart in the message: 1 for listing the folder, 3
            // for opening the source, 4 for writing the target. Targets written for earlier keys
            // stay.
            failure = in.errorString() + QStringLiteral(" 3");
            return false;
        }
        QByteArray rows;
        for (;;) {
            const QByteArray record = in.read(kRecord);
            if (record.size() < kRecord) {
                break;  // a short trailing piece is no row
            }
            if (record[0] >= '0' && record[0] <= '9') {
                rows += record;
            }
        }
        // Opened once the source is wholly read. A source without data rows still leaves an empty
        // target.
        QFile out(dir.filePath(target));
        if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
            out.write(rows) != rows.size()) {
            failure = out.errorString() + QStringLiteral(" 4");
            return false;
        }
    }
    return true;
}

QString StatsFolder() {
    const auto text = platform::ReadRegistryText(platform::Hive::LocalMachine,
                                                 "SOFTWARE\\Pelk\\Kvo", "File_Stats");
    const std::string folder =
        text && !text->empty() ? *text : std::string("C:\\Corvane\\Pelk\\Stats\\");
    return QString::fromStdString(platform::MapPath(folder).string());
}

void CreateGraph(const QString& keys) {
    Kept& k = State();
    const std::optional<QStringList> list = BuildChartList(StatsFolder());
    if (!list) {
        prompt::MsgBox(QStringLiteral("Create GraphThe statistics folder cannot be read 1"),
                       prompt::vbOKOnly);
        return;
    }
    // Kept before seeding, so CreateInsGraph can use the list even when a seed fails.
    k.list = *list;
    k.ready = true;
    QString failure;
    if (!Seed(StatsFolder(), k.list, keys, false, platform::ProcessId16(), failure)) {
        prompt::MsgBox(QStringLiteral("Create Graph") + failure, prompt::vbOKOnly);
    }
}

bool CreateInsGraph(const QString& keys) {
    Kept& k = State();
    QStringList list = k.list;
    if (!k.ready) {
        const std::optional<QStringList> fresh = BuildChartList(StatsFolder());
        if (!fresh) {
            return false;
        }
        list = *fresh;
    }
    QString failure;
    return Seed(StatsFolder(), list, keys, true, platform::ProcessId16(), failure);
}

}  // namespace watch::charts
