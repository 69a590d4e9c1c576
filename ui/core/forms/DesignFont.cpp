#include "core/forms/DesignFont.h"

#include <QFontDatabase>

namespace forms {

QString MapFontFamily(const QString& family) {
    struct Choice {
        const char* name;
        const char* wanted;
        const char* fallback;
    };
    // The sans families of the design are narrow ones: Liberation Sans has the widths of the
    // design's Arial and stays within those of "MS Sans Serif" and Tahoma; DejaVu Sans is as
    // wide as Verdana and would cut their captions.
    static const Choice kChoices[] = {
        {"MS Sans Serif", "Liberation Sans", "DejaVu Sans"},
        {"Microsoft Sans Serif", "Liberation Sans", "DejaVu Sans"},
        {"Arial", "Liberation Sans", "DejaVu Sans"},
        {"Tahoma", "Liberation Sans", "DejaVu Sans"},
        {"Verdana", "DejaVu Sans", "DejaVu Sans"},
        {"Courier New", "Liberation Mono", "DejaVu Sans Mono"},
        {"Courier", "Liberation Mono", "DejaVu Sans Mono"},
        {"Times New Roman", "Liberation Serif", "DejaVu Serif"},
    };
    for (const Choice& c : kChoices) {
        if (family.compare(QLatin1String(c.name), Qt::CaseInsensitive) == 0) {
            const QString wanted = QString::fromLatin1(c.wanted);
            return QFontDatabase::hasFamily(wanted) ? wanted : QString::fromLatin1(c.fallback);
        }
    }
    return family;
}

QFont MapFont(const QString& family, double pointSize, bool bold) {
    QFont font(MapFontFamily(family));
    if (pointSize > 0) {
        font.setPointSizeF(pointSize);
    }
    font.setBold(bold);
    return font;
}

QFont DesignFont() {
    return MapFont(QStringLiteral("MS Sans Serif"), 8);
}

}  // namespace forms
