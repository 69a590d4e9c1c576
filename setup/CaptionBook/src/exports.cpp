// The library's bound-by-name surface: the factory behind the ProgID "CaptionBook.mul_Class".

#include "caption_book_impl.h"
#include "pelk/platform/export.h"

PELK_EXPORT captionbook::ICaptionBook* Createmul_Class() {
    try {
        return new captionbook::CaptionFile();
    } catch (...) {
        return nullptr;
    }
}
