#pragma once
// The run-time error of the main program: what the runtime raised at the points where the code
// relies on a failure (overflow, subscript out of range, type mismatch ...), with its number and
// the standard description that reports show to the user.

#include <QString>

#include <cstdint>
#include <exception>
#include <string>

namespace err {

enum ErrorNumber : int32_t {
    kInvalidCall = 5,
    kOverflow = 6,
    kOutOfMemory = 7,
    kSubscriptOutOfRange = 9,
    kDivisionByZero = 11,
    kTypeMismatch = 13,
    kFileNotFound = 53,
    kPathFileAccess = 75,
    kObjectRequired = 424,
    kNoSuchMember = 438,
};

struct ErrorInfo {
    int32_t number = 0;
    QString description;
    QString source;
    QString helpFile;
    int32_t helpContext = 0;
    int32_t line = 0;
    int32_t lastSysError = 0;
};

class VbError : public std::exception {
public:
    explicit VbError(ErrorInfo info);
    const ErrorInfo& info() const { return info_; }
    int32_t number() const { return info_.number; }
    const char* what() const noexcept override { return what_.c_str(); }

private:
    ErrorInfo info_;
    std::string what_;
};

// The runtime's own text for the numbers above ("Overflow", "Type mismatch" ...); for other
// numbers "Application-defined or object-defined error".
QString StandardDescription(int32_t number);

// Throws VbError; an empty description takes the standard one.
[[noreturn]] void Raise(int32_t number, const QString& description = {},
                        const QString& source = QStringLiteral("Pelk"));

// Inside a catch block: the error the caught exception stands for. VbError as it is,
// std::bad_alloc 7, std::out_of_range 9, any other std::exception 5 with its text.
ErrorInfo FromCurrentException();

}  // namespace err
