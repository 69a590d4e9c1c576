#pragma once
// The caption library ("CaptionBook.mul_Class"): caption texts by number from the fixed-record
// file Resource.txt of the configuration folder (File_CFG under SOFTWARE\Pelk\Kvo). Record n
// (from 1) holds 56 bytes: a 6-byte field nobody reads and the 50-byte caption padded with
// blanks; a record beginning with NUL is unused and reads "NEW".

#include <QString>

#include <cstdint>

namespace captionbook {

class ICaptionBook {
public:
    virtual ~ICaptionBook() = default;
    // The caption, "NEW" for an unused record or one beyond the end of the file. 0 on success,
    // else the run-time error: 63 for a record number below 1, 75 when the file cannot be
    // opened (the text is then empty).
    virtual int32_t settext(int32_t number, QString& text) = 0;
};

// The export of the library: a new object the caller deletes.
using CreateMulClassFn = ICaptionBook*();
inline constexpr const char* kFactory = "Createmul_Class";

inline constexpr int32_t kBadRecordNumber = 63;
inline constexpr int32_t kPathFileAccess = 75;

}  // namespace captionbook
