#include "widgets/StatusPanels.h"

#include <QBoxLayout>
#include <QHelpEvent>
#include <QLabel>
#include <QPainter>
#include <QStatusBar>
#include <QStyle>
#include <QToolTip>

#include <algorithm>

#include "widgets/style/Colours.h"

namespace widgets {
namespace {

// Room between panels and the text's distance from a panel's frame. The bar's own six pixels
// between items and the label's default indent of half an "x" would take some 90 px of an
// 800-pixel bar, the room of the broker's name; each panel's sunken frame still sets it apart.
constexpr int kGap = 1;
constexpr int kIndent = 2;

// The bar lays its items out in a row of its own making, which it makes again as items come and
// go: the row's spacing is set each time.
void KeepGap(QStatusBar& bar) {
    if (bar.layout() == nullptr) {
        return;
    }
    for (QHBoxLayout* row : bar.layout()->findChildren<QHBoxLayout*>()) {
        if (row->spacing() != kGap) {
            row->setSpacing(kGap);
        }
    }
}

// A panel asks for its design width or its text's, whichever is more. One that keeps its text
// whole takes no less; one that gives way takes less when the bar has no more, and then draws
// its text cut with an ellipsis. (A least width set on the label would let the bar's layout
// squeeze a panel below its text.)
class PanelLabel : public QLabel {
public:
    PanelLabel(QWidget* parent, int designPx, bool givesWay)
        : QLabel(parent), design_(designPx), givesWay_(givesWay) {}

    QSize sizeHint() const override {
        const QSize own = QLabel::sizeHint();
        return {tight_ ? own.width() : std::max(own.width(), design_), own.height()};
    }
    // The width it asks for with its design width, whatever the bar's room.
    int DesignHint() const { return std::max(QLabel::sizeHint().width(), design_); }
    bool GivesWay() const { return givesWay_; }
    // A bar too short for the design widths: the panel asks for no more than its text needs.
    void SetTight(bool tight) {
        if (tight_ != tight) {
            tight_ = tight;
            updateGeometry();
        }
    }
    QSize minimumSizeHint() const override {
        if (!givesWay_) {
            return sizeHint();
        }
        // Room for an ellipsis and a letter or two.
        const int least = fontMetrics().horizontalAdvance(QStringLiteral("W\u2026")) +
                          2 * frameWidth() + 2 * Indent();
        return {std::min(least, sizeHint().width()), QLabel::minimumSizeHint().height()};
    }
    // The width the text has inside the frame, as the label's own drawing leaves it: the indent
    // is on the side the text is aligned to.
    int TextRoom() const {
        return contentsRect().width() -
               ((alignment() & (Qt::AlignLeft | Qt::AlignRight)) != 0 ? Indent() : 0);
    }
    bool Cut() const { return givesWay_ && fontMetrics().horizontalAdvance(text()) > TextRoom(); }

protected:
    void paintEvent(QPaintEvent* event) override {
        if (!Cut()) {
            QLabel::paintEvent(event);
            return;
        }
        QPainter painter(this);
        drawFrame(&painter);
        const QRect room =
            contentsRect().adjusted((alignment() & Qt::AlignLeft) != 0 ? Indent() : 0, 0,
                                    (alignment() & Qt::AlignRight) != 0 ? -Indent() : 0, 0);
        style()->drawItemText(&painter, room, static_cast<int>(alignment()), palette(), isEnabled(),
                              StatusPanels::ShownText(*this), foregroundRole());
    }
    bool event(QEvent* event) override {
        // Cut short, its tool-tip is its whole text.
        if (event->type() == QEvent::ToolTip && Cut()) {
            QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), text(), this);
            return true;
        }
        return QLabel::event(event);
    }

private:
    // QLabel's own indent for a framed label with none set: half an "x".
    int Indent() const {
        return indent() >= 0 ? indent()
                             : (frameWidth() > 0 ? fontMetrics().horizontalAdvance(u'x') / 2 : 0);
    }
    int design_;
    bool givesWay_;
    bool tight_ = false;
};

// The bar's own panels. PanelLabel has no meta-object of its own, so findChildren would take
// any label on the bar for one.
std::vector<PanelLabel*> Panels(const QStatusBar& bar) {
    std::vector<PanelLabel*> panels;
    for (QObject* child : bar.children()) {
        if (auto* panel = dynamic_cast<PanelLabel*>(child)) {
            panels.push_back(panel);
        }
    }
    return panels;
}

// The bar's row with every shown panel at its design width: the bar's margins, the two pixels
// it leaves at its left, and a gap after each panel.
int DesignedRow(const QStatusBar& bar) {
    int needed = bar.contentsMargins().left() + bar.contentsMargins().right() + 2;
    for (const PanelLabel* panel : Panels(bar)) {
        if (!panel->isHidden()) {
            needed += panel->DesignHint() + kGap;
        }
    }
    return needed;
}

// Where the bar is too short for every panel at its design width, the others give up the room
// their texts do not need before the panel that gives way cuts its own.
class BarRoom : public QObject {
public:
    explicit BarRoom(QStatusBar* bar) : QObject(bar), bar_(bar) { bar->installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == bar_ &&
            (event->type() == QEvent::Resize || event->type() == QEvent::LayoutRequest)) {
            Share();
        }
        return false;
    }

private:
    void Share() {
        const std::vector<PanelLabel*> panels = Panels(*bar_);
        KeepGap(*bar_);
        const bool tight = DesignedRow(*bar_) > bar_->width();
        for (PanelLabel* panel : panels) {
            if (!panel->GivesWay()) {
                panel->SetTight(tight);
            }
        }
    }
    QStatusBar* bar_;
};

}  // namespace

StatusPanels::StatusPanels(QStatusBar* bar) : bar_(bar) {
    new BarRoom(bar);
}

QLabel* StatusPanels::addPanel(const QString& key, int widthPx, bool givesWay) {
    QLabel* label = new PanelLabel(bar_, widthPx, givesWay);
    label->setObjectName(key);
    label->setFrameShape(QFrame::Panel);
    label->setFrameShadow(QFrame::Sunken);
    label->setAutoFillBackground(true);
    label->setIndent(kIndent);
    if (widthPx > 0) {
        label->setSizePolicy(givesWay ? QSizePolicy::Preferred : QSizePolicy::Fixed,
                             QSizePolicy::Preferred);
        bar_->addPermanentWidget(label);
    } else {
        bar_->addWidget(label, 1);
    }
    KeepGap(*bar_);
    panels_.emplace_back(key, label);
    return label;
}

QString StatusPanels::ShownText(const QLabel& panel) {
    const auto* giving = dynamic_cast<const PanelLabel*>(&panel);
    if (giving == nullptr || !giving->Cut()) {
        return panel.text();
    }
    return panel.fontMetrics().elidedText(panel.text(), Qt::ElideRight, giving->TextRoom());
}

int StatusPanels::DesignedRowWidth() const {
    return DesignedRow(*bar_);
}

int StatusPanels::DesignedWidth(const QLabel& panel) {
    const auto* own = dynamic_cast<const PanelLabel*>(&panel);
    return own != nullptr ? own->DesignHint() : panel.sizeHint().width();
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
