// Every window registered under a form name, opened as the screenshot option draws it, on the
// screen this run is given (PELK_FIT_SCREEN, "1366x768"; the offscreen platform is configured
// with the same size): every visible control lies inside the window's client area and inside
// its container, its caption fits its box in its own font, the text a combo box or line edit
// shows fits its box, and no two sibling controls overlap. Each window is drawn in edition 0
// and in edition 4, the demo's (PELK_FIT_EDITION).
// What a window may do otherwise is listed, with its reason, in windows_fit_exemptions.txt
// beside this file. A window that fails is drawn to windows-fit/<screen>/<form>.png under the
// build folder (every window when PELK_FIT_PICTURES is set). Each window is checked in a
// process of its own, so that no window's check sees fonts, ratios, sizes or loaded forms left
// by another. PELK_FIT_ONLY, a comma-separated list of form names, checks those windows in this
// process, one after the other.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStyle>
#include <QStyleOption>
#include <QStyleOptionComboBox>
#include <QTabBar>
#include <QTableView>
#include <QTextStream>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string_view>
#include <vector>

#include "core/forms/FormRegistry.h"
#include "core/forms/Geometry.h"
#include "core/forms/KeyState.h"
#include "core/notification/NotifyPump.h"
#include "core/prompt/Prompt.h"
#include "core/prompt/UnattendedPrompt.h"
#include "core/session/SessionState.h"
#include "mainwindow/frmMainRix.h"
#include "shell/messagecentre/frmMessageWindow.h"
#include "shell/notification/DispatchNotify.h"
#include "testsupport/QtTestEnvironment.h"
#include "widgets/grid/DataGrid.h"
#include "widgets/grid/FlexGrid.h"

namespace {

// One line of the exemption file: a window (or "*"), a control of it (or "*": the whole
// window), the screens it holds on (or "*"), and the reason.
struct Exemption {
    QString window;
    QString control;
    QString screens;
    QString reason;
};

std::vector<Exemption> ReadExemptions() {
    std::vector<Exemption> list;
    const QString path = QString::fromLocal8Bit(std::getenv("PELK_SOURCE_DIR")) +
                         QStringLiteral("/ui/main/tests/windows_fit_exemptions.txt");
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        ADD_FAILURE() << "cannot read " << qPrintable(path);
        return list;
    }
    QTextStream in(&file);
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        if (line.isEmpty() || line.startsWith(u'#')) {
            continue;
        }
        const QStringList parts = line.split(u'|');
        if (parts.size() != 4 || parts[3].trimmed().isEmpty()) {
            ADD_FAILURE() << "exemption without a reason: " << qPrintable(line);
            continue;
        }
        list.push_back(
            {parts[0].trimmed(), parts[1].trimmed(), parts[2].trimmed(), parts[3].trimmed()});
    }
    return list;
}

bool Matches(const QString& pattern, const QString& value) {
    return pattern == QLatin1String("*") || pattern.compare(value, Qt::CaseInsensitive) == 0;
}

class Exemptions {
public:
    Exemptions(std::vector<Exemption> list, QString screen)
        : list_(std::move(list)), screen_(std::move(screen)) {}
    bool exempt(const QString& window, const QString& control) const {
        for (const Exemption& e : list_) {
            if (Matches(e.window, window) && Matches(e.control, control) && onScreen(e)) {
                return true;
            }
        }
        return false;
    }
    bool wholeWindow(const QString& window) const { return exempt(window, QStringLiteral("*")); }

private:
    bool onScreen(const Exemption& e) const {
        return e.screens == QLatin1String("*") ||
               e.screens.split(u',', Qt::SkipEmptyParts).contains(screen_);
    }
    std::vector<Exemption> list_;
    QString screen_;
};

// A caption as drawn: mnemonic ampersands go, a doubled one stays single.
QString Shown(QString text) {
    text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    text.remove(u'&');
    text.replace(u'\x01', u'&');
    return text;
}

// The width and height a text needs in the widget's font, lines counted.
QSize Needed(const QWidget* w, const QString& text) {
    const QFontMetrics fm(w->font());
    return fm.boundingRect(QRect(0, 0, 100000, 100000), Qt::AlignLeft | Qt::AlignTop, text).size();
}

// Parts of a composite control (a grid's view and scroll bars, a combo's edit) are not
// controls of the window; nor are the controls scrolled inside a scroll area.
bool InsideComposite(const QWidget* w, const QWidget* client) {
    for (const QWidget* p = w->parentWidget(); p != nullptr && p != client; p = p->parentWidget()) {
        if (qobject_cast<const QAbstractScrollArea*>(p) != nullptr ||
            qobject_cast<const QComboBox*>(p) != nullptr ||
            qobject_cast<const QAbstractSpinBox*>(p) != nullptr || p->inherits("grid::DataGrid")) {
            return true;
        }
    }
    return false;
}

// How a fault names a control: its name, else the text it shows.
QString Named(const QWidget* w) {
    if (!w->objectName().isEmpty()) {
        return w->objectName();
    }
    const auto* label = qobject_cast<const QLabel*>(w);
    return QStringLiteral("label \"%1\"").arg(label ? label->text() : QString());
}

bool IsControl(const QWidget* w, const QWidget* client) {
    const QString name = w->objectName();
    // A control of no extent shows nothing that could be cut.
    return !name.isEmpty() && !name.startsWith(QLatin1String("qt_")) && w->isVisible() &&
           !w->isWindow() && w->width() > 0 && w->height() > 0 && !InsideComposite(w, client);
}

// A leaf shows something of its own that a sibling placed over it hides.
bool IsLeaf(const QWidget* w) {
    return qobject_cast<const QGroupBox*>(w) == nullptr &&
           (w->metaObject() != &QWidget::staticMetaObject) &&
           (w->metaObject() != &QFrame::staticMetaObject) && !w->inherits("QTabWidget") &&
           !w->inherits("QStackedWidget") && !w->inherits("QSplitter");
}

QStringList CheckBoxTexts(const QWidget& client, const QString& form, const Exemptions& exemptions);
void ApplyEdition();

class WindowCheck {
public:
    WindowCheck(const forms::FormBase& form, const Exemptions& exemptions)
        : form_(form), exemptions_(exemptions), client_(form.widget()) {}

    QStringList run() {
        checkWindow();
        const QList<QWidget*> all = client_->findChildren<QWidget*>();
        std::vector<QWidget*> controls;
        for (QWidget* w : all) {
            if (IsControl(w, client_) && !exemptions_.exempt(form_.name(), w->objectName())) {
                controls.push_back(w);
            }
        }
        for (QWidget* w : controls) {
            checkPlace(w);
            checkText(w);
        }
        checkOverlaps(controls);
        // A caption label without a name is still read by the dealer: its text fits too.
        for (QLabel* label : client_->findChildren<QLabel*>()) {
            if (label->objectName().isEmpty() && label->isVisible() && label->width() > 0 &&
                !InsideComposite(label, client_)) {
                checkText(label);
            }
        }
        for (QHeaderView* header : client_->findChildren<QHeaderView*>()) {
            checkHeader(header);
        }
        for (grid::FlexGrid* cells : client_->findChildren<grid::FlexGrid*>()) {
            checkCaptionRows(cells);
        }
        for (grid::DataGrid* data : client_->findChildren<grid::DataGrid*>()) {
            checkColumnShare(data);
        }
        for (QGroupBox* box : client_->findChildren<QGroupBox*>()) {
            checkFrameLines(box);
        }
        for (QTableView* view : client_->findChildren<QTableView*>()) {
            checkRowHeight(view);
        }
        faults_ += CheckBoxTexts(*client_, form_.name(), exemptions_);
        return faults_;
    }

private:
    void fault(const QString& control, const QString& what) {
        faults_.append(QStringLiteral("%1: %2").arg(control, what));
    }

    // The part of the client area the window shows: an MDI window's frame may be smaller.
    QRect visibleClient() const {
        QRect r = client_->rect();
        if (const QMdiSubWindow* sub = form_.subWindow()) {
            const QRect inner = sub->contentsRect();
            r &= QRect(client_->mapFrom(sub, inner.topLeft()), inner.size());
        }
        return r;
    }

    void checkWindow() {
        const QWidget* window = form_.container();
        QSize room = window->screen() ? window->screen()->size() : QSize();
        if (const QMdiSubWindow* sub = form_.subWindow(); sub && sub->mdiArea()) {
            // The workspace inside the area's frame, scroll bars or not.
            const QMdiArea* area = sub->mdiArea();
            room = area->size() - 2 * QSize(area->frameWidth(), area->frameWidth());
        }
        const QSize size = window->frameGeometry().size();
        if (room.isValid() && (size.width() > room.width() || size.height() > room.height())) {
            fault(QStringLiteral("window"), QStringLiteral("%1x%2 does not fit its %3x%4 workspace")
                                                .arg(size.width())
                                                .arg(size.height())
                                                .arg(room.width())
                                                .arg(room.height()));
        }
        // A window of the workspace opens where the whole of it shows, above the docked strips;
        // the strips themselves make the room's edges.
        if (const QMdiSubWindow* sub = form_.subWindow();
            sub && sub->mdiArea() && !sub->isMaximized() && !sub->isMinimized() &&
            !sub->windowFlags().testFlag(Qt::FramelessWindowHint)) {
            const QRect free = forms::FormRegistry::WorkspaceRoom();
            const QRect place = sub->geometry();
            if (!free.isEmpty() && !free.contains(place)) {
                fault(QStringLiteral("window"),
                      QStringLiteral("at %1,%2 %3x%4 runs out of its workspace %5,%6 %7x%8")
                          .arg(place.x())
                          .arg(place.y())
                          .arg(place.width())
                          .arg(place.height())
                          .arg(free.x())
                          .arg(free.y())
                          .arg(free.width())
                          .arg(free.height()));
            }
        }
    }

    void checkPlace(QWidget* w) {
        const QRect inWindow(w->mapTo(client_, QPoint(0, 0)), w->size());
        const QRect client = visibleClient();
        if (!client.contains(inWindow)) {
            fault(w->objectName(), QStringLiteral("(%1,%2 %3x%4) outside the client area %5x%6")
                                       .arg(inWindow.x())
                                       .arg(inWindow.y())
                                       .arg(inWindow.width())
                                       .arg(inWindow.height())
                                       .arg(client.width())
                                       .arg(client.height()));
            return;
        }
        const QWidget* parent = w->parentWidget();
        if (parent != client_ && !parent->rect().contains(w->geometry())) {
            fault(w->objectName(),
                  QStringLiteral("outside its container %1").arg(parent->objectName()));
        }
    }

    void checkFits(const QWidget* w, const QString& text, const QSize& room) {
        if (text.trimmed().isEmpty()) {
            return;
        }
        const QSize need = Needed(w, text);
        // One pixel of a glyph's side bearing may go.
        if (need.width() > room.width() + 1 || need.height() > room.height() + 1) {
            fault(Named(w), QStringLiteral("\"%1\" needs %2x%3, has %4x%5")
                                .arg(text)
                                .arg(need.width())
                                .arg(need.height())
                                .arg(room.width())
                                .arg(room.height()));
        }
    }

    void checkText(QWidget* w) {
        if (auto* label = qobject_cast<QLabel*>(w)) {
            if (label->pixmap().isNull() && label->textFormat() != Qt::RichText &&
                !Qt::mightBeRichText(label->text())) {
                QRect room = label->contentsRect();
                const int margin = label->margin() + std::max(label->indent(), 0);
                room.adjust(margin, margin, -margin, -margin);
                if (label->wordWrap()) {
                    const int h = label->heightForWidth(label->width());
                    if (h > label->height() + 1) {
                        fault(Named(w), QStringLiteral("\"%1\" wraps to %2 px, has %3")
                                            .arg(label->text())
                                            .arg(h)
                                            .arg(label->height()));
                    }
                } else {
                    checkFits(w, Shown(label->text()), room.size());
                }
            }
        } else if (auto* check = qobject_cast<QCheckBox*>(w)) {
            checkIndicated(check, QStyle::SE_CheckBoxContents);
        } else if (auto* radio = qobject_cast<QRadioButton*>(w)) {
            checkIndicated(radio, QStyle::SE_RadioButtonContents);
        } else if (auto* button = qobject_cast<QPushButton*>(w)) {
            // The frame takes its sides; the text may run up to the top and bottom edges.
            QSize room = button->size() - QSize(4, 0);
            if (!button->icon().isNull()) {
                room.rwidth() -= button->iconSize().width() + 4;
            }
            checkFits(w, Shown(button->text()), room);
        } else if (auto* box = qobject_cast<QGroupBox*>(w)) {
            const QString title = Shown(box->title());
            if (!title.isEmpty()) {
                QStyleOptionGroupBox option;
                option.initFrom(box);
                option.text = box->title();
                option.subControls = QStyle::SC_GroupBoxLabel;
                option.lineWidth = 1;
                const QRect label = box->style()->subControlRect(QStyle::CC_GroupBox, &option,
                                                                 QStyle::SC_GroupBoxLabel, box);
                checkFits(w, title, QSize(box->width() - std::max(label.x(), 0), label.height()));
            }
        } else if (auto* tabs = qobject_cast<QTabBar*>(w)) {
            checkTabs(tabs);
        }
        for (QTabBar* bar : w->findChildren<QTabBar*>(Qt::FindDirectChildrenOnly)) {
            if (bar->objectName().isEmpty() && bar->isVisible()) {
                checkTabs(bar);
            }
        }
    }

    void checkIndicated(QAbstractButton* button, QStyle::SubElement contents) {
        QStyleOptionButton option;
        option.initFrom(button);
        option.text = button->text();
        const QRect room = button->style()->subElementRect(contents, &option, button);
        checkFits(button, Shown(button->text()), QSize(button->width() - room.x(), room.height()));
    }

    void checkTabs(QTabBar* bar) {
        const QFontMetrics fm(bar->font());
        for (int i = 0; i < bar->count(); ++i) {
            const QString text = Shown(bar->tabText(i));
            const QRect tab = bar->tabRect(i);
            if (bar->isTabVisible(i) && fm.horizontalAdvance(text) > tab.width() - 4) {
                fault(bar->objectName().isEmpty() ? bar->parentWidget()->objectName()
                                                  : bar->objectName(),
                      QStringLiteral("tab \"%1\" cut").arg(text));
            }
            if (tab.right() > bar->width() && !bar->usesScrollButtons()) {
                fault(bar->parentWidget()->objectName(),
                      QStringLiteral("tab \"%1\" past the bar").arg(text));
            }
        }
    }

    // Column headers show their captions whole: a header section is as wide as its text and
    // the header's margins.
    void checkHeader(QHeaderView* header) {
        if (header->orientation() != Qt::Horizontal || !header->isVisible() ||
            header->model() == nullptr) {
            return;
        }
        QWidget* owner = header->parentWidget();
        while (owner != nullptr && owner->objectName().isEmpty()) {
            owner = owner->parentWidget();
        }
        if (owner == nullptr || owner->objectName() == QLatin1String("view")) {
            owner = owner ? owner->parentWidget() : nullptr;
        }
        const QString name = owner ? owner->objectName() : QStringLiteral("grid");
        if (exemptions_.exempt(form_.name(), name)) {
            return;
        }
        const QFontMetrics fm(header->font());
        const int headerMargin =
            header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
        const int margin = 2 * headerMargin;
        // The sorted column's caption shares its section with the sort mark.
        const int mark =
            header->style()->pixelMetric(QStyle::PM_HeaderMarkSize, nullptr, header) + headerMargin;
        for (int s = 0; s < header->count(); ++s) {
            if (header->isSectionHidden(s) || header->sectionSize(s) == 0) {
                continue;
            }
            const QString text =
                header->model()->headerData(s, Qt::Horizontal, Qt::DisplayRole).toString();
            const QString line = text.split(u'\n').constFirst();
            // The caption is as tall as its font, and the header shows it whole.
            if (!line.trimmed().isEmpty() && fm.height() > header->height() + 1) {
                fault(name, QStringLiteral("column \"%1\" needs %2 px tall, has %3")
                                .arg(line)
                                .arg(fm.height())
                                .arg(header->height()));
            }
            const bool marked =
                header->isSortIndicatorShown() && header->sortIndicatorSection() == s;
            const int needed = fm.horizontalAdvance(line) + margin + (marked ? mark : 0);
            if (!line.trimmed().isEmpty() && needed > header->sectionSize(s) + 1) {
                fault(name, QStringLiteral("column \"%1\" needs %2 px, has %3")
                                .arg(line)
                                .arg(needed)
                                .arg(header->sectionSize(s)));
            }
        }
    }

    // The caption rows of a cell grid show in the grid, each as tall as its text.
    void checkCaptionRows(grid::FlexGrid* cells) {
        if (!cells->isVisible() ||
            exemptions_.exempt(form_.name(), cells->objectName() + QStringLiteral(" (captions)"))) {
            return;
        }
        const int shown = cells->viewport()->height();
        for (int r = 0; r < std::min(cells->FixedRows(), cells->rowCount()); ++r) {
            const int height = cells->rowHeight(r);
            int needed = 0;
            QString caption;
            for (int c = 0; c < cells->columnCount(); ++c) {
                const QString text = cells->TextMatrix(r, c).trimmed();
                const QTableWidgetItem* item = cells->item(r, c);
                const int h = QFontMetrics(item ? item->font() : cells->font()).height();
                if (!text.isEmpty() && h > needed) {
                    needed = h;
                    caption = text;
                }
            }
            if (caption.isEmpty() || cells->isRowHidden(r) || height == 0) {
                continue;
            }
            if (cells->rowViewportPosition(r) + height > shown + 1) {
                fault(cells->objectName(),
                      QStringLiteral("caption row %1 (\"%2\") ends at %3 px, the grid shows %4")
                          .arg(r)
                          .arg(caption)
                          .arg(cells->rowViewportPosition(r) + height)
                          .arg(shown));
            } else if (needed > height + 1) {
                fault(cells->objectName(), QStringLiteral("caption \"%1\" needs %2 px tall, has %3")
                                               .arg(caption)
                                               .arg(needed)
                                               .arg(height));
            }
        }
    }

    // A grid spreads its columns across the width it has once rows fill it (beside its
    // vertical scroll bar): a blank band beside the last column reads as columns missing.
    void checkColumnShare(grid::DataGrid* data) {
        if (!data->isVisible() ||
            exemptions_.exempt(form_.name(), data->objectName() + QStringLiteral(" (columns)"))) {
            return;
        }
        QHeaderView* columns = data->view()->horizontalHeader();
        int used = 0;
        for (int s = 0; s < columns->count(); ++s) {
            if (!columns->isSectionHidden(s)) {
                used += columns->sectionSize(s);
            }
        }
        const QTableView* view = data->view();
        const int room = view->width() - 2 * view->frameWidth() -
                         view->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, view);
        if (used > 0 && room > 0 && used * 100 < room * 95) {
            fault(data->objectName(), QStringLiteral("columns fill %1 % of the grid's %2 px")
                                          .arg(used * 100 / room)
                                          .arg(room));
        }
    }

    // A frame's lines run around its controls, never through a caption or a box: in a font
    // larger than the design's, the title's height pushes the top line down onto the first row.
    void checkFrameLines(QGroupBox* box) {
        if (!box->isVisible() || box->isFlat() || InsideComposite(box, client_) ||
            exemptions_.exempt(form_.name(), box->objectName() + QStringLiteral(" (lines)"))) {
            return;
        }
        // The style keeps the contents as far inside the top line as inside the side lines; a
        // frame without a title keeps its top line at the top.
        const QRect contents = box->contentsRect();
        const int top =
            box->title().isEmpty() && !box->isCheckable() ? 0 : contents.top() - contents.left();
        // Inside the lines; a control may touch them.
        const QRect inside(1, top + 1, box->width() - 2, box->height() - top - 2);
        for (QWidget* w : box->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (!w->isVisible() || w->isWindow() || w->width() <= 0 || w->height() <= 0 ||
                w->objectName().startsWith(QLatin1String("qt_"))) {
                continue;
            }
            const QRect at = w->geometry();
            if (!inside.contains(at)) {
                fault(Named(w),
                      QStringLiteral("(%1,%2 %3x%4) crosses the lines of %5 (%6,%7 %8x%9)")
                          .arg(at.x())
                          .arg(at.y())
                          .arg(at.width())
                          .arg(at.height())
                          .arg(box->objectName())
                          .arg(inside.x())
                          .arg(inside.y())
                          .arg(inside.width())
                          .arg(inside.height()));
            }
        }
    }

    // A grid's rows are as tall as their text and a little room around it: the toolkit's own
    // row grown with the screen leaves a band of blank under every line.
    void checkRowHeight(QTableView* view) {
        const QAbstractItemModel* model = view->model();
        if (!view->isVisible() || model == nullptr) {
            return;
        }
        // A cell grid is its own view; a data grid's view is its part named "view".
        QWidget* owner = view;
        while (owner != nullptr &&
               (owner->objectName().isEmpty() || owner->objectName() == QLatin1String("view"))) {
            owner = owner->parentWidget();
        }
        const QString name = owner ? owner->objectName() : QStringLiteral("grid");
        if (exemptions_.exempt(form_.name(), name + QStringLiteral(" (rows)"))) {
            return;
        }
        // An empty grid shows the height its rows will take.
        const int row = model->rowCount() > 0 ? view->rowHeight(0)
                                              : view->verticalHeader()->defaultSectionSize();
        int text = view->fontMetrics().height();
        for (int c = 0; model->rowCount() > 0 && c < model->columnCount(); ++c) {
            const QVariant font = model->index(0, c).data(Qt::FontRole);
            if (font.isValid()) {
                text = std::max(text, QFontMetrics(font.value<QFont>()).height());
            }
        }
        if (row > text + std::max(12, text / 2)) {
            fault(name, QStringLiteral("rows %1 px tall for text of %2 px").arg(row).arg(text));
        }
    }

    // A web page's stand-in shows a note, the address and a button: a window or a chart that
    // gives it more height shows a blank band instead of what it holds.
    void checkOverlaps(const std::vector<QWidget*>& controls) {
        for (size_t i = 0; i < controls.size(); ++i) {
            for (size_t j = i + 1; j < controls.size(); ++j) {
                QWidget* a = controls[i];
                QWidget* b = controls[j];
                if (a->parentWidget() != b->parentWidget() || !IsLeaf(a) || !IsLeaf(b)) {
                    continue;
                }
                const QRect common = a->geometry() & b->geometry();
                // Frames of neighbours may share their edge pixels.
                if (common.width() > 2 && common.height() > 2) {
                    fault(a->objectName(), QStringLiteral("overlaps %1").arg(b->objectName()));
                }
            }
        }
    }

    const forms::FormBase& form_;
    const Exemptions& exemptions_;
    QWidget* client_;
    QStringList faults_;
};

QString ScreenName() {
    const char* screen = std::getenv("PELK_FIT_SCREEN");
    return screen ? QString::fromLatin1(screen) : QStringLiteral("1024x786");
}

void Settle(int ms) {
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < ms) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
}

const char* const kFilter = "--gtest_filter=WindowsFit.EveryWindowShowsItsControlsWhole";

QString PicturesFolder(const QString& screenName) {
    return QString::fromLocal8Bit(std::getenv("PELK_BUILD_DIR")) + QStringLiteral("/windows-fit/") +
           screenName;
}

// A window's check prints the size its client area has, so that the run of another screen
// can hold it against the design screen's.
constexpr QLatin1StringView kSizeLine("window size: ");
// How the exemption file names a window that keeps its size whatever the screen.
constexpr const char* kScaleControl = "(scale)";
constexpr const char* kDesignScreen = "1024x786";

void ReportSize(const forms::FormBase& form) {
    const QSize size = form.widget()->size();
    std::printf("%s%dx%d\n", kSizeLine.data(), size.width(), size.height());
    std::fflush(stdout);
}

std::optional<QSize> SizeIn(const QByteArray& out) {
    for (const QString& line : QString::fromLocal8Bit(out).split(u'\n')) {
        if (line.startsWith(kSizeLine)) {
            const QStringList wh = line.mid(kSizeLine.size()).trimmed().split(u'x');
            if (wh.size() == 2) {
                return QSize(wh[0].toInt(), wh[1].toInt());
            }
        }
    }
    return std::nullopt;
}

// The window's size on the design screen: its check run there, in a process of its own.
std::optional<QSize> DesignSize(const QString& name) {
    const char* platform = std::getenv("PELK_FIT_DESIGN_PLATFORM");
    if (platform == nullptr) {
        return std::nullopt;
    }
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("PELK_FIT_ONLY"), name);
    environment.insert(QStringLiteral("PELK_FIT_SCREEN"), QString::fromLatin1(kDesignScreen));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QString::fromLocal8Bit(platform));
    environment.insert(QStringLiteral("PELK_FIT_SIZE_ONLY"), QStringLiteral("1"));
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(kFilter)});
    if (!child.waitForFinished(60000)) {
        child.kill();
        child.waitForFinished();
        return std::nullopt;
    }
    return SizeIn(child.readAll());
}

// A window scales with the screen: its size is its design size times the screen's ratios, give
// or take what does not scale (a caption bar, a frame, a size rounded to whole rows).
void CheckScale(const QString& name, const QString& screenName, std::optional<QSize> size) {
    if (screenName == QLatin1String(kDesignScreen) || !size || size->isEmpty()) {
        return;
    }
    const std::optional<QSize> design = DesignSize(name);
    if (!design || design->isEmpty()) {
        return;
    }
    const QStringList wh = screenName.split(u'x');
    const double h = wh[0].toDouble() / 1024.0;
    const double v = wh[1].toDouble() / 786.0;
    const QSize expected(static_cast<int>(std::lround(design->width() * h)),
                         static_cast<int>(std::lround(design->height() * v)));
    const auto near = [](int actual, int wanted) {
        return std::abs(actual - wanted) <= std::max(12, wanted / 10);
    };
    if (!near(size->width(), expected.width()) || !near(size->height(), expected.height())) {
        ADD_FAILURE() << qPrintable(name) << " on " << qPrintable(screenName) << ": "
                      << size->width() << "x" << size->height() << " does not scale from "
                      << design->width() << "x" << design->height() << " (about "
                      << expected.width() << "x" << expected.height() << ")";
    }
}

// What a window's own check said: its failure lines without the run's banners and noise.
QString ChildReport(const QString& name, const QString& screenName, const QProcess& child,
                    const QByteArray& out) {
    QStringList lines;
    for (const QString& line : QString::fromLocal8Bit(out).split(u'\n')) {
        if (!line.startsWith(u'[') && !line.startsWith(QLatin1String("This plugin")) &&
            !line.startsWith(QLatin1String("QStandardPaths")) &&
            !line.startsWith(QLatin1String("Running main")) && !line.startsWith(kSizeLine) &&
            !line.startsWith(QLatin1String("Note: Google Test filter")) &&
            !line.endsWith(QLatin1String(": Failure")) &&
            !line.endsWith(QLatin1String("FAILED TEST")) && !line.trimmed().isEmpty() &&
            line != QLatin1String("Failed")) {
            lines.append(line);
        }
    }
    if (child.exitStatus() == QProcess::CrashExit) {
        lines.append(QStringLiteral("%1 on %2: crashed while checked").arg(name, screenName));
    } else if (lines.isEmpty()) {
        lines.append(QStringLiteral("%1 on %2: its check failed with exit code %3")
                         .arg(name, screenName)
                         .arg(child.exitCode()));
    }
    return lines.join(u'\n');
}

// Checks every window in a fresh process of its own (this program with PELK_FIT_ONLY).
void CheckEachWindowAlone(const QString& screenName) {
    const Exemptions exemptions(ReadExemptions(), screenName);
    QDir(PicturesFolder(screenName)).removeRecursively();
    const QStringList names = forms::FormRegistry::RegisteredNames();
    ASSERT_GT(names.size(), 50);
    for (const QString& name : names) {
        if (exemptions.wholeWindow(name)) {
            continue;
        }
        // The plain edition and the demo's, which shows other controls and captions. The size
        // is judged in the plain edition.
        bool plainFinished = false;
        std::optional<QSize> plainSize;
        for (const char* edition : {"0", "4"}) {
            QProcess child;
            QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
            environment.insert(QStringLiteral("PELK_FIT_ONLY"), name);
            environment.insert(QStringLiteral("PELK_FIT_EDITION"), QLatin1String(edition));
            child.setProcessEnvironment(environment);
            child.setProcessChannelMode(QProcess::MergedChannels);
            child.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(kFilter)});
            // A window's check takes well under a second; the cap only stops a hung one.
            const bool finished = child.waitForFinished(60000);
            if (!finished) {
                child.kill();
                child.waitForFinished();
            }
            const QByteArray out = child.readAll();
            if (!finished) {
                ADD_FAILURE() << qPrintable(name) << " on " << qPrintable(screenName)
                              << ": its check did not end";
            } else if (child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0) {
                ADD_FAILURE() << "edition " << edition << ": "
                              << qPrintable(ChildReport(name, screenName, child, out));
            }
            if (std::string_view(edition) == "0") {
                plainFinished = finished;
                plainSize = SizeIn(out);
            }
        }
        if (plainFinished && !exemptions.exempt(name, QString::fromLatin1(kScaleControl))) {
            CheckScale(name, screenName, plainSize);
        }
    }
}

// The frames the windows are designed with: a fixed border (no maximise button, no resizing),
// no minimise or maximise button, or both.
struct Frame {
    const char* window;
    bool fixed;
    bool minMax;
};
constexpr Frame kFrames[] = {
    {"frmTotal", true, true},           {"frmIndexConfig", true, true},
    {"frmTraderLmit", true, true},      {"frmStockStatement", false, false},
    {"FrmInvestorDetail", true, false}, {"frmMFDetails", true, false},
    {"frmMFDetailsPer", true, false},   {"frmInvstIDBrowser", false, false},
    {"frmCashStatement", true, true},
};

QStringList CheckFrame(const forms::FormBase& form) {
    QStringList faults;
    const QString name = form.widget()->objectName();
    for (const Frame& f : kFrames) {
        if (name != QLatin1String(f.window)) {
            continue;
        }
        const QWidget* frame = form.container();
        const Qt::WindowFlags flags = frame->windowFlags();
        if (flags & Qt::WindowMaximizeButtonHint && (f.fixed || !f.minMax)) {
            faults.append(QStringLiteral("frame: a maximise button"));
        }
        if (flags & Qt::WindowMinimizeButtonHint && !f.minMax) {
            faults.append(QStringLiteral("frame: a minimise button"));
        }
        if (f.fixed && frame->minimumSize() != frame->maximumSize()) {
            faults.append(QStringLiteral("frame: the user can resize it"));
        }
    }
    return faults;
}

TEST(WindowsFit, EveryWindowShowsItsControlsWhole) {
    const QString screenName = ScreenName();
    const QStringList size = screenName.split(u'x');
    ASSERT_EQ(size.size(), 2);
    const QSize screen(size[0].toInt(), size[1].toInt());
    ASSERT_EQ(QGuiApplication::primaryScreen()->size(), screen)
        << "the offscreen platform is configured with another screen";
    const QStringList only =
        QString::fromLocal8Bit(std::getenv("PELK_FIT_ONLY")).split(u',', Qt::SkipEmptyParts);
    if (only.isEmpty()) {
        CheckEachWindowAlone(screenName);
        return;
    }
    forms::SetScreenSizeOverride(std::nullopt);
    ApplyEdition();

    const Exemptions exemptions(ReadExemptions(), screenName);
    prompt::UnattendedPrompt unattended;
    prompt::InstallPrompt(&unattended);
    notification::NotifyPump::Install();
    notification::InstallRoad();
    messagecentre::InstallMessageCentre();
    // Dealers keep the main window maximised: its workspace is what the MDI windows get.
    frmMainRix& main = forms::FormRegistry::Get<frmMainRix>();
    main.Show();
    main.container()->setWindowState(Qt::WindowMaximized);
    Settle(50);

    const QString pictures = PicturesFolder(screenName);
    const QStringList names = forms::FormRegistry::RegisteredNames();
    for (const QString& name : names) {
        if (exemptions.wholeWindow(name) || !only.contains(name)) {
            continue;
        }
        forms::FormBase* form = forms::FormRegistry::ForDrawing(name);
        if (form == nullptr) {
            continue;
        }
        form->Show();
        Settle(30);
        forms::FormRegistry::SizeForDrawing(*form);
        Settle(5);
        ReportSize(*form);
        if (std::getenv("PELK_FIT_SIZE_ONLY") != nullptr) {
            continue;
        }
        const QStringList faults = WindowCheck(*form, exemptions).run() + CheckFrame(*form);
        // PELK_FIT_PICTURES draws the windows that fit as well, to look at them.
        const QString picture = pictures + u'/' + name + QStringLiteral(".png");
        QFile::remove(picture);
        if (!faults.isEmpty() || std::getenv("PELK_FIT_PICTURES") != nullptr) {
            QDir().mkpath(pictures);
            form->container()->grab().save(picture, "PNG");
        }
        if (!faults.isEmpty()) {
            ADD_FAILURE() << qPrintable(name) << " on " << qPrintable(screenName) << " ("
                          << qPrintable(picture) << "):\n  "
                          << qPrintable(faults.join(QStringLiteral("\n  ")));
        }
        if (form != &main) {
            form->Hide();
        }
    }
    prompt::InstallPrompt(nullptr);
}

// The edition a window is drawn in (PELK_FIT_EDITION, 0 unless told): edition 4 is the demo's.
void ApplyEdition() {
    const char* edition = std::getenv("PELK_FIT_EDITION");
    session::Session().Edition = edition != nullptr ? std::atoi(edition) : 0;
}

// The text a combo box or a line edit shows fits the room its box gives it: a preset value
// or a choice cut at the box's edge reads as another.
QStringList CheckBoxTexts(const QWidget& client, const QString& form,
                          const Exemptions& exemptions) {
    QStringList faults;
    const auto check = [&](const QWidget& box, const QString& text, int room) {
        if (text.trimmed().isEmpty() || exemptions.exempt(form, box.objectName())) {
            return;
        }
        const int need = QFontMetrics(box.font()).horizontalAdvance(text);
        // One pixel of a glyph's side bearing may go.
        if (need > room + 1) {
            faults.append(QStringLiteral("%1: text \"%2\" needs %3 px, has %4")
                              .arg(Named(&box), text)
                              .arg(need)
                              .arg(room));
        }
    };
    for (const QComboBox* combo : client.findChildren<QComboBox*>()) {
        if (!IsControl(combo, &client)) {
            continue;
        }
        QStyleOptionComboBox option;
        option.initFrom(combo);
        option.editable = combo->isEditable();
        const QRect field = combo->style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                           QStyle::SC_ComboBoxEditField, combo);
        check(*combo, combo->currentText(), field.width());
    }
    for (const QLineEdit* edit : client.findChildren<QLineEdit*>()) {
        // A combo's own edit is measured with its combo.
        if (!IsControl(edit, &client) || edit->echoMode() != QLineEdit::Normal) {
            continue;
        }
        QStyleOptionFrame option;
        option.initFrom(edit);
        const QRect contents =
            edit->style()->subElementRect(QStyle::SE_LineEditContents, &option, edit);
        const QMargins margins = edit->textMargins();
        // The edit keeps two pixels each side of its text.
        check(*edit, edit->text(), contents.width() - margins.left() - margins.right() - 4);
    }
    return faults;
}

}  // namespace
