/*
 * Declares the ICaptionBook implementation that reads captions by record number from Resource.txt.
 */
#pragma once

#include "pelk/setup/caption_book.h"

namespace captionbook {

class CaptionFile final : public ICaptionBook {
public:
    int32_t settext(int32_t number, QString& text) override;
    const QString& path() const { return path_; }

private:
    // Empty until the first settext call, which sets it even when it returns an error.
    QString path_;
};

}  // namespace captionbook
