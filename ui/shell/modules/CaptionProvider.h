#pragma once
// The caption provider, created by its programmatic identifier as a COM class is: the library
// that provides it registers its factory; creating one while none is registered fails with
// error 429, as an unregistered class does.

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>

namespace mdlMain {

// The caption provider ("CaptionBook.mul_Class"): caption texts by number.
class ICaptionBook {
public:
    virtual ~ICaptionBook() = default;
    virtual QString SetText(int32_t number) = 0;
};

inline const QString kCaptionBookProgId = QStringLiteral("CaptionBook.mul_Class");

using CaptionBookFactory = std::function<std::unique_ptr<ICaptionBook>()>;
// Returns the factory it replaces; an empty one removes the class.
CaptionBookFactory RegisterCaptionBook(CaptionBookFactory factory);
// A new provider; error 429 when no class is registered.
std::unique_ptr<ICaptionBook> CreateCaptionBook();

}  // namespace mdlMain
