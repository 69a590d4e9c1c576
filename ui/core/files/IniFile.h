#pragma once
// Private-profile INI files (MW.INI, themes.ini, Settings.ini, OEDflts.cfg): an absent file,
// section or key reads as the default; section and key names compare without case, the first
// match counts; a write creates the file, the section and the key, replaces an existing key in
// place and adds a new key at the end of its section; section and key lists come in file
// order. Text is read and written as Latin-1 (every byte kept) and the file's own line ending
// is kept (CR LF for a new file). Every write replaces the file through a temporary file, so a
// failed write leaves the old content. A file is read and indexed once and the index is kept
// while the file stays the same, so reading every key of a large file is not quadratic.

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <utility>

namespace files {

class IniFile {
public:
    // A native path (callers map Windows-style paths with platform::MapPath first).
    explicit IniFile(QString path);
    const QString& path() const { return path_; }

    // Blanks around the value are dropped, and one pair of enclosing quotes. bufferSize is
    // the caller's buffer in characters, terminator included (values are cut to fit).
    QString read(const QString& section, const QString& key, const QString& defaultValue = {},
                 int bufferSize = -1) const;
    // The value of the key at that position (from 0) in its section.
    std::optional<QString> readAt(const QString& section, int position) const;
    QStringList sections() const;
    QStringList keys(const QString& section) const;

    // False when the file cannot be written (its old content stays).
    bool write(const QString& section, const QString& key, const QString& value);
    // Deleting what is absent succeeds.
    bool removeKey(const QString& section, const QString& key);
    bool removeSection(const QString& section);
    // Renames sections in place, keys and order kept, all in one write; a section that is absent
    // is passed over. False when the file cannot be written (its old content stays).
    bool renameSections(const QList<std::pair<QString, QString>>& renames);
    // Removes the section and writes it again at the end of the file with these keys, in one
    // write. False when the file cannot be written (its old content stays whole).
    bool rewriteSection(const QString& section, const QList<std::pair<QString, QString>>& keys);

    struct Lines {
        QStringList lines;
        QString eol = QStringLiteral("\r\n");
    };
    struct Parsed;

private:
    const Parsed& load() const;
    bool save(const Lines& lines) const;

    QString path_;
    // The file as last read; shared by copies, checked against the file before each use.
    mutable std::shared_ptr<const Parsed> parsed_;
};

}  // namespace files
