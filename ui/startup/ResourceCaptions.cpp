// The caption provider of the program: the caption library "CaptionBook", bound by name, whose
// objects read the records of "Resource.txt" in the configuration folder.

#include <memory>

#include "core/vb/VbError.h"
#include "pelk/platform/library.h"
#include "pelk/setup/caption_book.h"
#include "shell/modules/CaptionProvider.h"
#include "startup/Startup.h"

namespace startup {

namespace {

class CaptionBookObject final : public mdlMain::ICaptionBook {
public:
    explicit CaptionBookObject(std::unique_ptr<captionbook::ICaptionBook> book)
        : book_(std::move(book)) {}
    QString SetText(int32_t number) override {
        QString text;
        if (const int32_t error = book_->settext(number, text); error != 0) {
            err::Raise(error, {}, QStringLiteral("CaptionBook"));
        }
        return text;
    }

private:
    std::unique_ptr<captionbook::ICaptionBook> book_;
};

}  // namespace

void InstallResourceCaptions() {
    mdlMain::CaptionBookFactory previous =
        mdlMain::RegisterCaptionBook([]() -> std::unique_ptr<mdlMain::ICaptionBook> {
            const uint32_t library = platform::LoadLibrary("CaptionBook.dll");
            auto* create =
                platform::BindProc<captionbook::CreateMulClassFn>(library, captionbook::kFactory);
            if (create == nullptr) {
                return nullptr;  // an unregistered class: error 429 for the caller
            }
            std::unique_ptr<captionbook::ICaptionBook> book(create());
            if (!book) {
                return nullptr;
            }
            return std::make_unique<CaptionBookObject>(std::move(book));
        });
    if (previous) {
        mdlMain::RegisterCaptionBook(std::move(previous));
    }
}

}  // namespace startup
