/*
 * Checks CaptionFile against a real file in a temporary root, first with the file missing and then
 * with three records written by hand.
 */
#include <gtest/gtest.h>

#include <QFile>

#include "caption_book_impl.h"
#include "pelk/platform/paths.h"
#include "pelk/platform/registry.h"
#include "pelk/testsupport/temp_root.h"

namespace {

// Builds one 56-byte record: the number padded to 6 bytes, then the text padded with spaces to the
// end.
std::string Record(std::string_view field, std::string_view text) {
    std::string r(field);
    r.resize(6, ' ');
    r += text;
    r.resize(56, ' ');
    return r;
}

TEST(CaptionBook, RecordsByNumberUnusedAndMissing) {
    // Comes before the first registry or file call, so that PELK_ROOT is already set for them.
    const pelk::testing::TempRoot root;
    platform::WriteRegistryText(platform::Hive::LocalMachine, "SOFTWARE\\Pelk\\Kvo", "File_CFG",
                                "C:\\Corvane\\Pelk\\CFG\\");
    platform::CreateDirs("C:\\Corvane\\Pelk\\CFG\\");
    captionbook::CaptionFile book;
    QString text;
    // A missing file is created empty: every record is unused.
    EXPECT_EQ(book.settext(3, text), 0);
    EXPECT_EQ(text, "NEW");
    const std::filesystem::path file = platform::MapPath("C:\\Corvane\\Pelk\\CFG\\Resource.txt");
    EXPECT_TRUE(std::filesystem::exists(file));
    // Three records, 168 bytes: a caption with leading spaces, a caption of spaces only, and one
    // of 50 NULs.
    std::string content = Record("000001", "  Order Book") + Record("000002", "") +
                          std::string("000003") + std::string(50, '\0');
    QFile out(QString::fromStdString(file.string()));
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    // The size is passed because the content holds NULs, at which a plain C string would end.
    out.write(content.data(), static_cast<qint64>(content.size()));
    out.close();
    const struct {
        int32_t number;
        int32_t error;
        const char* text;
    } cases[] = {
        {1, 0, "Order Book"}, {2, 0, ""},  {3, 0, "NEW"}, {9, 0, "NEW"},
        {1, 0, "Order Book"}, {0, 63, ""}, {-4, 63, ""},
    };
    // Record 9 would start at byte 448, past the end, so it reads as unused. Record 1 is asked for
    // again after it to show that no state carries over. Numbers below 1 give the error and clear
    // the text left by the call before.
    for (const auto& c : cases) {
        EXPECT_EQ(book.settext(c.number, text), c.error) << c.number;
        EXPECT_EQ(text, c.text) << c.number;
    }
    EXPECT_EQ(book.path(), "C:\\Corvane\\Pelk\\CFG\\Resource.txt");
}

}  // namespace
