#include "widgets/StatusPanels.h"

#include <QLabel>
#include <QStatusBar>

#include "widgets/style/Colours.h"

namespace widgets {

QLabel* StatusPanels::addPanel(const QString& key, int widthPx) {
    auto* label = new QLabel(bar_);
    label->setObjectName(key);
    label->setFrameShape(QFrame::Panel);
    label->setFrameShadow(QFrame::Sunken);
    label->setAutoFillBackground(true);
    if (widthPx > 0) {
        // The design width is the least; a longer text widens its panel instead of being cut.
        label->setMinimumWidth(widthPx);
        label->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
        bar_->addPermanentWidget(label);
    } else {
        bar_->addWidget(label, 1);
    }
    panels_.emplace_back(key, label);
    return label;
}

QLabel* StatusPanels::panel(const QString& key) const {
    for (const auto& [k, label] : panels_) {
        if (k.compare(key, Qt::CaseInsensitive) == 0) {
            return label;
        }
    }
    return nullptr;
}

QLabel* StatusPanels::panel(int number) const {
    return number >= 1 && number <= count() ? panels_[static_cast<size_t>(number - 1)].second
                                            : nullptr;
}

void StatusPanels::setText(const QString& key, const QString& text) {
    if (QLabel* label = panel(key)) {
        label->setText(text);
    }
}

void StatusPanels::setColours(const QString& key, int64_t back, int64_t fore) {
    QLabel* label = panel(key);
    if (label == nullptr) {
        return;
    }
    QPalette palette = label->palette();
    palette.setColor(QPalette::Window, style::BgrColor(back));
    palette.setColor(QPalette::WindowText, style::BgrColor(fore));
    label->setPalette(palette);
}

}  // namespace widgets
