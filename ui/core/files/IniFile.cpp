#include "core/files/IniFile.h"

#include <QFile>

#include <utility>

#include "pelk/platform/files.h"
#include "pelk/platform/log.h"

namespace files {
namespace {

QString TrimBlanks(const QString& text) {
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && (text[begin] == u' ' || text[begin] == u'\t')) {
        ++begin;
    }
    while (end > begin && (text[end - 1] == u' ' || text[end - 1] == u'\t')) {
        --end;
    }
    return text.mid(begin, end - begin);
}

// The section name of a "[name]" line.
std::optional<QString> SectionOf(const QString& line) {
    const QString t = TrimBlanks(line);
    if (t.startsWith(u'[')) {
        const qsizetype close = t.indexOf(u']');
        if (close > 0) {
            return TrimBlanks(t.mid(1, close - 1));
        }
    }
    return std::nullopt;
}

// The key of a "key=value" line (not a comment).
std::optional<QString> KeyOf(const QString& line) {
    const QString t = TrimBlanks(line);
    if (t.isEmpty() || t.startsWith(u';')) {
        return std::nullopt;
    }
    const qsizetype eq = t.indexOf(u'=');
    if (eq <= 0) {
        return std::nullopt;
    }
    return TrimBlanks(t.left(eq));
}

QString ValueOf(const QString& line) {
    const QString t = TrimBlanks(line);
    QString value = TrimBlanks(t.mid(t.indexOf(u'=') + 1));
    if (value.size() >= 2 && ((value.startsWith(u'"') && value.endsWith(u'"')) ||
                              (value.startsWith(u'\'') && value.endsWith(u'\'')))) {
        value = value.mid(1, value.size() - 2);
    }
    return value;
}

bool Same(const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// [first, end) of the section's lines after its header; first is -1 when absent.
std::pair<qsizetype, qsizetype> FindSection(const QStringList& lines, const QString& section) {
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const auto name = SectionOf(lines[i]);
        if (name && Same(*name, section)) {
            qsizetype end = i + 1;
            while (end < lines.size() && !SectionOf(lines[end])) {
                ++end;
            }
            return {i + 1, end};
        }
    }
    return {-1, -1};
}

qsizetype FindKey(const QStringList& lines, std::pair<qsizetype, qsizetype> range,
                  const QString& key) {
    for (qsizetype i = range.first; i >= 0 && i < range.second; ++i) {
        const auto name = KeyOf(lines[i]);
        if (name && Same(*name, key)) {
            return i;
        }
    }
    return -1;
}

}  // namespace

IniFile::IniFile(QString path) : path_(std::move(path)) {}

IniFile::Lines IniFile::load() const {
    Lines result;
    QFile file(path_);
    if (!file.open(QIODevice::ReadOnly)) {
        return result;
    }
    const QString text = QString::fromLatin1(file.readAll());
    const qsizetype lf = text.indexOf(u'\n');
    if (lf >= 0) {
        result.eol =
            lf > 0 && text[lf - 1] == u'\r' ? QStringLiteral("\r\n") : QStringLiteral("\n");
    }
    result.lines = text.split(u'\n');
    for (QString& line : result.lines) {
        if (line.endsWith(u'\r')) {
            line.chop(1);
        }
    }
    if (!result.lines.isEmpty() && result.lines.last().isEmpty()) {
        result.lines.removeLast();  // the break after the last line
    }
    return result;
}

bool IniFile::save(const Lines& lines) const {
    QString text;
    for (const QString& line : lines.lines) {
        text += line;
        text += lines.eol;
    }
    const QByteArray bytes = text.toLatin1();
    if (!platform::WriteFileAtomic(
            path_.toStdString(),
            std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())))) {
        platform::LogLine(platform::LogLevel::Err,
                          "cannot write the settings file " + path_.toStdString());
        return false;
    }
    return true;
}

QString IniFile::read(const QString& section, const QString& key, const QString& defaultValue,
                      int bufferSize) const {
    const Lines l = load();
    const qsizetype line = FindKey(l.lines, FindSection(l.lines, section), key);
    QString value = line < 0 ? defaultValue : ValueOf(l.lines[line]);
    if (bufferSize > 0 && value.size() > bufferSize - 1) {
        value.truncate(bufferSize - 1);
    }
    return value;
}

std::optional<QString> IniFile::readAt(const QString& section, int position) const {
    const Lines l = load();
    const auto range = FindSection(l.lines, section);
    int n = 0;
    for (qsizetype i = range.first; i >= 0 && i < range.second; ++i) {
        if (KeyOf(l.lines[i])) {
            if (n++ == position) {
                return ValueOf(l.lines[i]);
            }
        }
    }
    return std::nullopt;
}

QStringList IniFile::sections() const {
    QStringList out;
    for (const QString& line : load().lines) {
        if (const auto name = SectionOf(line)) {
            out << *name;
        }
    }
    return out;
}

QStringList IniFile::keys(const QString& section) const {
    const Lines l = load();
    const auto range = FindSection(l.lines, section);
    QStringList out;
    for (qsizetype i = range.first; i >= 0 && i < range.second; ++i) {
        if (const auto name = KeyOf(l.lines[i])) {
            out << *name;
        }
    }
    return out;
}

bool IniFile::write(const QString& section, const QString& key, const QString& value) {
    Lines l = load();
    const QString entry = key + u'=' + value;
    auto range = FindSection(l.lines, section);
    if (range.first < 0) {
        l.lines << u'[' + section + u']' << entry;
        return save(l);
    }
    const qsizetype line = FindKey(l.lines, range, key);
    if (line >= 0) {
        l.lines[line] = entry;
    } else {
        // After the section's last key, before the blank lines that separate it.
        qsizetype at = range.second;
        while (at > range.first && TrimBlanks(l.lines[at - 1]).isEmpty()) {
            --at;
        }
        l.lines.insert(at, entry);
    }
    return save(l);
}

bool IniFile::removeKey(const QString& section, const QString& key) {
    Lines l = load();
    const qsizetype line = FindKey(l.lines, FindSection(l.lines, section), key);
    if (line < 0) {
        return true;
    }
    l.lines.removeAt(line);
    return save(l);
}

bool IniFile::removeSection(const QString& section) {
    Lines l = load();
    const auto range = FindSection(l.lines, section);
    if (range.first < 0) {
        return true;
    }
    l.lines.erase(l.lines.begin() + (range.first - 1), l.lines.begin() + range.second);
    return save(l);
}

bool IniFile::renameSections(const QList<std::pair<QString, QString>>& renames) {
    Lines l = load();
    QList<qsizetype> headers;
    for (const auto& [from, to] : renames) {
        headers << FindSection(l.lines, from).first - 1;
    }
    for (qsizetype i = 0; i < renames.size(); ++i) {
        if (headers[i] >= 0) {
            l.lines[headers[i]] = QLatin1Char('[') + renames[i].second + QLatin1Char(']');
        }
    }
    return save(l);
}

}  // namespace files
