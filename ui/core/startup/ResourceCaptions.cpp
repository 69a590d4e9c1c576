// The caption texts of "Resource.txt" for as long as the build has no caption library of its
// own: fixed 56-byte records, record n holding the 50-character text of caption n.

#include <QFile>

#include "core/modules/CaptionProvider.h"
#include "core/session/SessionState.h"
#include "core/startup/Startup.h"

namespace startup {

namespace {

constexpr qint64 kRecord = 56;
constexpr qint64 kText = 50;

class ResourceCaptions final : public mdlMain::ICaptionBook {
public:
    QString SetText(int32_t number) override {
        QFile file(session::ConfigFilePath(QStringLiteral("Resource.txt")));
        if (number < 1 || !file.open(QIODevice::ReadOnly) || !file.seek((number - 1) * kRecord)) {
            return {};
        }
        const QByteArray text = file.read(kText);
        if (!text.isEmpty() && text.at(0) == '\0') {
            return QStringLiteral("NEW");
        }
        return QString::fromLatin1(text).trimmed();
    }
};

}  // namespace

void InstallResourceCaptions() {
    mdlMain::CaptionBookFactory previous =
        mdlMain::RegisterCaptionBook([] { return std::make_unique<ResourceCaptions>(); });
    if (previous) {
        mdlMain::RegisterCaptionBook(std::move(previous));
    }
}

}  // namespace startup
