/*
 * Builds, throws and translates the numbered run-time errors. Raise fills an ErrorInfo and throws
 * it inside a VbError; FromCurrentException goes the other way and turns whatever was caught back
 * into an ErrorInfo. Both use StandardDescription when there is no text.
 */
#include "core/vb/VbError.h"

#include <new>
#include <stdexcept>
#include <utility>

namespace err {

VbError::VbError(ErrorInfo info) : info_(std::move(info)) {
    // Built once and kept, because what() hands out a pointer into this string.
    what_ = QStringLiteral("Error %1: %2").arg(info_.number).arg(info_.description).toStdString();
}

QString StandardDescription(int32_t number) {
    switch (number) {
        case kInvalidCall:
            return QStringLiteral("Invalid procedure call or argument");
        case kOverflow:
            return QStringLiteral("Overflow");
        case kOutOfMemory:
            return QStringLiteral("Out of memory");
        case kSubscriptOutOfRange:
            return QStringLiteral("Subscript out of range");
        case kDivisionByZero:
            return QStringLiteral("Division by zero");
        case kTypeMismatch:
            return QStringLiteral("Type mismatch");
        case kFileNotFound:
            return QStringLiteral("File not found");
        case kPathFileAccess:
            return QStringLiteral("Path/File access error");
        case kObjectRequired:
            return QStringLiteral("Object required");
        case kNoSuchMember:
            return QStringLiteral("Object doesn't support this property or method");
        default:
            return QStringLiteral("Application-defined or object-defined error");
    }
}

void Raise(int32_t number, const QString& description, const QString& source) {
    ErrorInfo info;
    info.number = number;
    info.description = description.isEmpty() ? StandardDescription(number) : description;
    info.source = source;
    throw VbError(std::move(info));
}

ErrorInfo FromCurrentException() {
    ErrorInfo info;
    info.source = QStringLiteral("Pelk");
    try {
        // Rethrows the exception being handled so that the clauses below can sort it by type; with
        // none being handled, this would end the program through std::terminate.
        throw;
    } catch (const VbError& e) {
        // Returned whole, so the raiser's own source replaces the default set above.
        return e.info();
    } catch (const std::bad_alloc&) {
        info.number = kOutOfMemory;
    } catch (const std::out_of_range&) {
        // This clause and the one for bad_alloc must stay ahead of std::exception, their base
        // class, or they would never be reached.
        info.number = kSubscriptOutOfRange;
    } catch (const std::exception& e) {
        info.number = kInvalidCall;
        info.description = QString::fromUtf8(e.what());
    } catch (...) {
        info.number = kInvalidCall;
    }
    // Covers the clauses that set only a number, and exceptions whose text is empty.
    if (info.description.isEmpty()) {
        info.description = StandardDescription(info.number);
    }
    return info;
}

}  // namespace err
