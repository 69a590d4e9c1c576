/*
 * Looks up one caption by its record number in a file of fixed-size records, whose folder comes
 * from the registry value File_CFG. The caption comes back through text, and the return value is 0
 * or an error code.
 */
#include "caption_book_impl.h"

#include <QFile>

#include "pelk/platform/paths.h"
#include "pelk/setup/Registry.h"

namespace captionbook {

namespace {
// A record is a 6-byte field followed by a caption of 50 bytes, with no line ends between records.
constexpr qint64 kRecord = 56;
constexpr qint64 kField = 6;
}  // namespace

int32_t CaptionFile::settext(int32_t number, QString& text) {
    text.clear();
    // Every call reads the folder again, so a replaced file is seen at once.
    const QString folder =
        setup::QueryValueText(setup::HKEY_LOCAL_MACHINE, QStringLiteral("SOFTWARE\\Pelk\\Kvo"),
                              QStringLiteral("File_CFG"));
    // The folder value must end in a backslash, because the file name is appended as it stands.
    path_ = folder + QStringLiteral("Resource.txt");
    if (number < 1) {
        return kBadRecordNumber;
    }
    const std::filesystem::path mapped = folder.isEmpty()
                                             ? std::filesystem::path("Resource.txt")
                                             : platform::MapPath(path_.toLatin1().toStdString());
    QFile file(QString::fromStdString(mapped.string()));
    // A missing file is created empty, as a random-access open makes it.
    if (mapped.empty() || !file.open(QIODevice::ReadWrite)) {
        return kPathFileAccess;
    }
    QByteArray record;
    // Records count from 1, so record 3 starts at byte 2 * 56 = 112. Past the end of the file the
    // read gives nothing.
    if (file.seek((number - 1) * kRecord)) {
        record = file.read(kRecord);
    }
    // A record too short to reach its caption, or whose caption starts with a NUL, counts as
    // unused. A caption of spaces does not: it is trimmed to an empty text.
    if (record.size() <= kField || record.at(kField) == '\0') {
        text = QStringLiteral("NEW");
        return 0;
    }
    QByteArray caption = record.mid(kField, kRecord - kField);
    while (!caption.isEmpty() && caption.back() == ' ') {
        caption.chop(1);
    }
    while (!caption.isEmpty() && caption.front() == ' ') {
        caption.remove(0, 1);
    }
    text = QString::fromLatin1(caption);
    return 0;
}

}  // namespace captionbook
