#include "widgets/StatusPanels.h"

#include <QEvent>
#include <QLabel>
#include <QStatusBar>
#include <QVariant>

#include <algorithm>

#include "widgets/style/Colours.h"

namespace widgets {
namespace {
constexpr const char* kDesignWidth = "designWidth";

// The bar's layout keeps a panel at its old width when only its text or font changed: the
// text's width becomes the panel's least, never below its design width.
void FitText(QLabel& label) {
    const int design = label.property(kDesignWidth).toInt();
    if (design > 0) {
        label.setMinimumWidth(std::max(design, label.sizeHint().width()));
    }
}

// A panel that a caller makes bold after writing it widens too.
class PanelLabel : public QLabel {
public:
    explicit PanelLabel(QWidget* parent) : QLabel(parent) {}

protected:
    void changeEvent(QEvent* event) override {
        QLabel::changeEvent(event);
        if (event->type() == QEvent::FontChange) {
            FitText(*this);
        }
    }
};
}  // namespace

QLabel* StatusPanels::addPanel(const QString& key, int widthPx) {
    auto* label = new PanelLabel(bar_);
    label->setObjectName(key);
    label->setFrameShape(QFrame::Panel);
    label->setFrameShadow(QFrame::Sunken);
    label->setAutoFillBackground(true);
    if (widthPx > 0) {
        // The design width is the least; a longer text widens its panel instead of being cut.
        label->setMinimumWidth(widthPx);
        label->setProperty(kDesignWidth, widthPx);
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
        // The whole text, for a bar that has to shorten it.
        label->setProperty("fullText", text);
        FitText(*label);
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
