/*
 * Reads and edits INI files as a list of lines, so comments, blank lines and order survive an
 * edit. Reading goes through load(), which compares the file's stamp with the one kept in parsed_
 * and parses again only when they differ. An edit copies the lines out of load(), changes the copy
 * and hands it to save(), which drops the kept index and writes the whole file. The index serves
 * the reads; the edits search their own copy with FindSection and FindKey, because line numbers
 * shift as they work.
 */
#include "core/files/IniFile.h"

#include <QFile>
#include <QHash>

#include <sys/stat.h>

#include <utility>

#include "core/files/TextLines.h"
#include "pelk/platform/files.h"
#include "pelk/platform/log.h"

namespace files {
namespace {

// Strips blanks and tabs only, unlike QString::trimmed(), which would also take other white space.
// A text of nothing but blanks gives an empty string.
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
        // Text after the bracket is ignored: "[ MW ] old" names the section "MW", and "[]" is a
        // section with an empty name. Without a closing bracket the line is no header.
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
    // A line that starts with "=" has no key and is skipped like one without "=". Only ";" marks a
    // comment, so "#a=1" has the key "#a".
    if (eq <= 0) {
        return std::nullopt;
    }
    return TrimBlanks(t.left(eq));
}

QString ValueOf(const QString& line) {
    const QString t = TrimBlanks(line);
    QString value = TrimBlanks(t.mid(t.indexOf(u'=') + 1));
    // The split is at the first "=", so a=b=c has the value b=c. Quotes go only when both ends
    // have the same kind, and blanks inside them stay. The length check keeps a single quote
    // character from counting as its own partner.
    if (value.size() >= 2 && ((value.startsWith(u'"') && value.endsWith(u'"')) ||
                              (value.startsWith(u'\'') && value.endsWith(u'\'')))) {
        value = value.mid(1, value.size() - 2);
    }
    return value;
}

// The index in Parsed folds the case of names instead. The two ways must agree on which names are
// equal, or a write would add a second key beside the one that read() finds.
bool Same(const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// [first, end) of the section's lines after its header; first is -1 when absent.
std::pair<qsizetype, qsizetype> FindSection(const QStringList& lines, const QString& section) {
    // For the lines [A], x=1, [B] and section A the result is {1, 2}. The header is always at
    // first - 1, and a section without lines has first equal to end.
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
    // The range {-1, -1} of an absent section runs no round and gives -1, so callers may pass on
    // FindSection's result unchecked.
    for (qsizetype i = range.first; i >= 0 && i < range.second; ++i) {
        const auto name = KeyOf(lines[i]);
        if (name && Same(*name, key)) {
            return i;
        }
    }
    return -1;
}

// What tells one content of the file from another: every write replaces the file, so a
// rewrite gives it a new inode, and a change in place its size or time.
struct Stamp {
    bool exists = false;
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified{};

    static Stamp Of(const QString& path) {
        // An absent file leaves the defaults, and two such stamps are equal. Its empty content is
        // thus kept like any other until the file appears.
        Stamp s;
        struct stat st {};
        if (::stat(QFile::encodeName(path).constData(), &st) == 0) {
            s.exists = true;
            s.device = st.st_dev;
            s.inode = st.st_ino;
            s.size = st.st_size;
            s.modified = st.st_mtim;
        }
        return s;
    }
    bool operator==(const Stamp& o) const {
        return exists == o.exists && device == o.device && inode == o.inode && size == o.size &&
               modified.tv_sec == o.modified.tv_sec && modified.tv_nsec == o.modified.tv_nsec;
    }
};

IniFile::Lines ReadLines(const QString& path) {
    IniFile::Lines result;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return result;
    }
    const QString text = QString::fromLatin1(file.readAll());
    // The first line ending decides for the whole file, and save() then gives it to every line.
    // Without any line ending the default of Lines stays.
    const qsizetype lf = text.indexOf(u'\n');
    if (lf >= 0) {
        result.eol =
            lf > 0 && text[lf - 1] == u'\r' ? QStringLiteral("\r\n") : QStringLiteral("\n");
    }
    result.lines = SplitLines(text);
    return result;
}

}  // namespace

// One reading of the file with its index. The numbers in it point into text.lines and hold for
// that list only, so an edited copy of the lines must be searched anew.
struct IniFile::Parsed {
    struct Section {
        qsizetype first = -1;  // the line after the header
        qsizetype end = -1;
        QHash<QString, qsizetype> keys;  // case-folded name -> its first line
    };
    Stamp stamp;
    Lines text;
    QList<QString> sectionNames;       // file order, every header
    QHash<QString, Section> sections;  // case-folded name -> its first occurrence

    const Section* find(const QString& section) const {
        const auto it = sections.constFind(section.toCaseFolded());
        return it == sections.constEnd() ? nullptr : &it.value();
    }
    qsizetype key(const QString& section, const QString& name) const {
        const Section* s = find(section);
        if (s == nullptr) {
            return -1;
        }
        return s->keys.value(name.toCaseFolded(), -1);
    }
};

IniFile::IniFile(QString path) : path_(std::move(path)) {}

const IniFile::Parsed& IniFile::load() const {
    // The stamp is taken before the file is read. If the file changes in between, the kept stamp
    // is the older one, and the next call reads again.
    const Stamp stamp = Stamp::Of(path_);
    if (parsed_ != nullptr && parsed_->stamp == stamp) {
        return *parsed_;
    }
    auto parsed = std::make_shared<Parsed>();
    parsed->stamp = stamp;
    parsed->text = ReadLines(path_);
    const QStringList& lines = parsed->text.lines;
    Parsed::Section* current = nullptr;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (const auto name = SectionOf(lines[i])) {
            parsed->sectionNames << *name;
            // The open section is closed and the pointer dropped before a new section goes into
            // the hash, since an insert may move the values. For a repeated name the pointer stays
            // null, so its keys are not indexed.
            if (current != nullptr) {
                current->end = i;
            }
            current = nullptr;
            const QString folded = name->toCaseFolded();
            if (!parsed->sections.contains(folded)) {
                Parsed::Section& s = parsed->sections[folded];
                s.first = i + 1;
                current = &s;
            }
        } else if (current != nullptr) {
            if (const auto key = KeyOf(lines[i])) {
                const QString folded = key->toCaseFolded();
                if (!current->keys.contains(folded)) {
                    current->keys.insert(folded, i);
                }
            }
        }
    }
    if (current != nullptr) {
        current->end = lines.size();
    }
    parsed_ = std::move(parsed);
    return *parsed_;
}

bool IniFile::save(const Lines& lines) const {
    QString text;
    for (const QString& line : lines.lines) {
        text += line;
        text += lines.eol;
    }
    const QByteArray bytes = text.toLatin1();
    // Dropped before the write, so the next read goes to the file whether or not the write
    // succeeds. This frees the index if no copy of the object shares it, which is why the edits
    // work on copied lines and not on a reference.
    parsed_.reset();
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
    const Parsed& p = load();
    const qsizetype line = p.key(section, key);
    QString value = line < 0 ? defaultValue : ValueOf(p.text.lines[line]);
    // One place is for the terminator: a size of 4 cuts "abcdef" to "abc". The default value is
    // cut too, and a size of 0 or less means no limit.
    if (bufferSize > 0 && value.size() > bufferSize - 1) {
        value.truncate(bufferSize - 1);
    }
    return value;
}

std::optional<QString> IniFile::readAt(const QString& section, int position) const {
    const Parsed& p = load();
    const Parsed::Section* s = p.find(section);
    int n = 0;
    // Walks the lines because the hash has no order. Comments do not count but repeated keys do,
    // so positions match the list from keys(). A negative position or one past the end finds
    // nothing.
    for (qsizetype i = s != nullptr ? s->first : 0; s != nullptr && i < s->end; ++i) {
        if (KeyOf(p.text.lines[i])) {
            if (n++ == position) {
                return ValueOf(p.text.lines[i]);
            }
        }
    }
    return std::nullopt;
}

QStringList IniFile::sections() const {
    return load().sectionNames;
}

QStringList IniFile::keys(const QString& section) const {
    const Parsed& p = load();
    const Parsed::Section* s = p.find(section);
    QStringList out;
    for (qsizetype i = s != nullptr ? s->first : 0; s != nullptr && i < s->end; ++i) {
        if (const auto name = KeyOf(p.text.lines[i])) {
            out << *name;
        }
    }
    return out;
}

bool IniFile::write(const QString& section, const QString& key, const QString& value) {
    Lines l = load().text;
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
        // With [A], x=1, a blank line and [B], at goes from 3 to 2, so the new key follows x=1 and
        // the blank line stays before [B].
        while (at > range.first && TrimBlanks(l.lines[at - 1]).isEmpty()) {
            --at;
        }
        l.lines.insert(at, entry);
    }
    return save(l);
}

bool IniFile::removeKey(const QString& section, const QString& key) {
    Lines l = load().text;
    const qsizetype line = FindKey(l.lines, FindSection(l.lines, section), key);
    // Nothing to delete means no write. Otherwise the first match goes, and a repeated key further
    // down becomes the one that is read.
    if (line < 0) {
        return true;
    }
    l.lines.removeAt(line);
    return save(l);
}

bool IniFile::removeSection(const QString& section) {
    Lines l = load().text;
    const auto range = FindSection(l.lines, section);
    if (range.first < 0) {
        return true;
    }
    // Takes the header and everything up to the next header, comments and blank lines included.
    l.lines.erase(l.lines.begin() + (range.first - 1), l.lines.begin() + range.second);
    return save(l);
}

bool IniFile::renameSections(const QList<std::pair<QString, QString>>& renames) {
    Lines l = load().text;
    QList<qsizetype> headers;
    for (const auto& [from, to] : renames) {
        // All headers are found before any is changed, so two names can be swapped: renaming A to
        // B first would make the search for B stop at the wrong line. An absent section gives -1 -
        // 1 = -2 and is passed over below.
        headers << FindSection(l.lines, from).first - 1;
    }
    for (qsizetype i = 0; i < renames.size(); ++i) {
        if (headers[i] >= 0) {
            l.lines[headers[i]] = QLatin1Char('[') + renames[i].second + QLatin1Char(']');
        }
    }
    return save(l);
}

bool IniFile::rewriteSection(const QString& section,
                             const QList<std::pair<QString, QString>>& keys) {
    Lines l = load().text;
    // Removes every section of this name, not just the first, since one left behind would stand
    // before the new one and be read in its place. The range is looked up again each time because
    // erasing shifts the lines.
    for (auto range = FindSection(l.lines, section); range.first >= 0;
         range = FindSection(l.lines, section)) {
        l.lines.erase(l.lines.begin() + (range.first - 1), l.lines.begin() + range.second);
    }
    l.lines << u'[' + section + u']';
    for (const auto& [key, value] : keys) {
        l.lines << key + u'=' + value;
    }
    return save(l);
}

}  // namespace files
