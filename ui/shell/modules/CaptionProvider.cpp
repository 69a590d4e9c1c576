/*
 * Keeps one factory slot for the whole process: registering swaps its content, and creating calls
 * it to hand the caller a new book to own.
 */
#include "shell/modules/CaptionProvider.h"

#include <utility>

#include "core/vb/VbError.h"

namespace mdlMain {
namespace {

CaptionBookFactory& Factory() {
    static CaptionBookFactory factory;
    return factory;
}

}  // namespace

CaptionBookFactory RegisterCaptionBook(CaptionBookFactory factory) {
    return std::exchange(Factory(), std::move(factory));
}

std::unique_ptr<ICaptionBook> CreateCaptionBook() {
    if (!Factory()) {
        err::Raise(429, QStringLiteral("ActiveX component can't create object"));
    }
    // A registered factory that returns null ends in the same error 429 as an empty slot.
    std::unique_ptr<ICaptionBook> book = Factory()();
    if (!book) {
        err::Raise(429, QStringLiteral("ActiveX component can't create object"));
    }
    return book;
}

}  // namespace mdlMain
