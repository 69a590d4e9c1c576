#include "books/InvestorIdBox.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPalette>
#include <QSizePolicy>
#include <QTimer>

#include <algorithm>

#include "core/err/Guard.h"
#include "core/forms/FormBase.h"
#include "core/forms/Geometry.h"
#include "core/forms/WindowTools.h"
#include "core/refdata/mdlLineReader.h"
#include "core/session/SessionState.h"
#include "core/vb/VbString.h"
#include "shell/modules/GenericCodesWindows.h"
#include "shell/modules/StartupValues.h"
#include "widgets/LookAheadList.h"

namespace books {

InvestorSource InvestorSource::FromMaster() {
    InvestorSource s;
    s.masterLoaded = [] { return startup::State().IsInvestorMasterLoaded; };
    s.ids = [] {
        std::vector<QString> out;
        const refdata::InvestorTable& investors = mdlLineReader::InvestorMaster();
        for (int row = 0; row < investors.RowCount(); ++row) {
            out.push_back(vb::Trim(investors.Get(row, refdata::InvestorCol::InvestorId)));
        }
        return out;
    };
    s.name = [](const QString& id) { return mdlLineReader::GetInvestorName(id); };
    s.flag = [](const QString& id) { return mdlLineReader::GetInvestorFlag(id); };
    s.investorUser = [] { return session::IsInvestorSession(); };
    s.ownId = [] { return session::Session().OwnInvestorId; };
    return s;
}

InvestorIdBox::InvestorIdBox(QWidget* parent, InvestorIdBoxOptions options, InvestorSource source)
    : QLineEdit(parent), options_(std::move(options)), source_(std::move(source)) {
    setMaxLength(options_.maxLength);
    QWidget* owner = parent != nullptr ? parent->window() : nullptr;
    list_ = new widgets::LookAheadList(owner);  // owned by the window, or by this box
    if (owner == nullptr) {
        list_->setParent(this);
    }
    list_->setColumns(1);
    list_->hide();
    connect(this, &QLineEdit::textChanged, this, &InvestorIdBox::OnChanged);

    const auto guard = [](const char* where, auto work) {
        err::Guard(QString::fromLatin1(where), work);
    };
    list_->events.Click = [this] { picked_ = true; };
    list_->events.MouseDown = [this](int, int, int, int) { typed_ = false; };
    list_->events.ItemClick = [this](int) { picked_ = true; };
    list_->events.KeyPress = [this, guard](int16_t& key) {
        if (key == Qt::Key_Return || key == 13) {
            guard("InvestorIdBox.lstInvID_KeyPress", [&] { TakeFromList(); });
        }
    };
    list_->events.KeyDown = [this, guard](int16_t& key, int16_t) {
        if (options_.listKeyDownTakes && (key == 13 || key == 32)) {
            guard("InvestorIdBox.lstInvID_KeyDown", [&] {
                SetTextFromList();
                HideList();
            });
        }
    };
    list_->events.DblClick = [this, guard] {
        guard("InvestorIdBox.lstInvID_DblClick", [&] {
            const bool was = picked_;
            TakeFromList();
            picked_ = was || options_.kind == InvestorIdBoxOptions::Kind::FullList;
        });
    };
    list_->events.LostFocus = [this, guard] {
        guard("InvestorIdBox.lstInvID_LostFocus", [&] { OnListLostFocus(); });
    };
}

InvestorIdBox::~InvestorIdBox() {
    if (list_ != nullptr && list_->parent() != this) {
        list_->deleteLater();
    }
}

widgets::LookAheadList& InvestorIdBox::list() {
    return *list_;
}

void InvestorIdBox::setFocusTarget(QWidget* target) {
    if (target_ != nullptr) {
        target_->removeEventFilter(this);
    }
    target_ = target;
    if (target_ != nullptr) {
        target_->installEventFilter(this);
    }
}

void InvestorIdBox::setFocusChain(std::initializer_list<QWidget*> chain) {
    chain_.assign(chain.begin(), chain.end());
}

void InvestorIdBox::setNameLabels(QLabel* caption, QLabel* name) {
    caption_ = caption;
    name_ = name;
    // The name shows when the focus reaches the Refresh button, mostly by a click on it: the
    // labels keep their room while hidden and do not grow with the text, so that nothing
    // beside them moves away under the pointer between the press and the release.
    // A name longer than the room its window gave it is cut, never widens the row.
    constexpr int kNameCharacters = 20;
    for (QLabel* l : {caption, name}) {
        // Labels placed by position keep the place and size their window gave them.
        if (l == nullptr || l->parentWidget() == nullptr ||
            l->parentWidget()->layout() == nullptr) {
            continue;
        }
        QSizePolicy p = l->sizePolicy();
        p.setRetainSizeWhenHidden(true);
        l->setSizePolicy(p);
        const QFontMetrics metrics(l->font());
        const bool nameShown = l == name || options_.nameCaption.isEmpty();
        const int room = !nameShown ? metrics.horizontalAdvance(options_.nameCaption + u' ')
                         : l->minimumWidth() > 0 ? l->minimumWidth()
                                                 : metrics.averageCharWidth() * kNameCharacters;
        l->setFixedWidth(std::max(room, metrics.horizontalAdvance(l->text() + u' ')));
    }
}

bool InvestorIdBox::eventFilter(QObject* watched, QEvent* event) {
    // The Refresh button getting the focus shows the investor's name.
    if (watched == target_ && event->type() == QEvent::FocusIn &&
        qobject_cast<QAbstractButton*>(target_) != nullptr) {
        ShowName();
        if (options_.targetFocusHidesList) {
            HideList();
        }
    }
    if (watched == target_ && event->type() == QEvent::FocusOut && options_.targetLeaveEndsPick) {
        picked_ = false;
    }
    return QLineEdit::eventFilter(watched, event);
}

QColor InvestorIdBox::NameColour(const QString& flag) {
    return vb::Trim(flag) == QStringLiteral("Y") ? QColor(255, 255, 0) : QColor(0, 255, 0);
}

void InvestorIdBox::ApplyUserType() {
    if (options_.lockForInvestor && source_.investorUser && source_.investorUser()) {
        setText(source_.ownId ? source_.ownId() : QString());
        setEnabled(false);
        HideList();
    } else {
        setEnabled(true);
    }
}

void InvestorIdBox::GiveKeysPastLock(const QWidget& window, QWidget& next, bool openedAnew) const {
    const QWidget* last = window.focusWidget();
    if (!isEnabled() && (openedAnew || last == nullptr || !last->isEnabled())) {
        next.setFocus(Qt::OtherFocusReason);
    }
}

void InvestorIdBox::setWrittenText(const QString& id) {
    setText(id);
    typed_ = false;
}

void InvestorIdBox::ShowName() {
    const QString id = vb::Trim(text());
    if (!source_.masterLoaded || !source_.masterLoaded()) {
        return;
    }
    if (id.isEmpty()) {
        ResetLabels();
        return;
    }
    const QString name = source_.name ? source_.name(id) : QString();
    const QString flag = source_.flag ? source_.flag(id) : QString();
    if (name_ != nullptr) {
        mdlGenericCodes::ShowNameLabel(*name_, name, vb::Trim(flag) == QStringLiteral("Y"));
        name_->show();
    }
    if (caption_ != nullptr) {
        caption_->setText(options_.nameCaption.isEmpty() ? name : options_.nameCaption);
        caption_->show();
    }
}

void InvestorIdBox::TakeFromList() {
    SetTextFromList();
    picked_ = true;
    HideList();
    if (options_.listEnterBackToBox) {
        setFocus();
    } else {
        MoveToTarget();
    }
}

void InvestorIdBox::keyPressEvent(QKeyEvent* event) {
    bool handled = false;
    err::Guard(QStringLiteral("InvestorIdBox.KeyPress"), [&] {
        if (event->key() == Qt::Key_Down && options_.lookAhead) {
            picked_ = false;
            if (list_->isVisible() && source_.masterLoaded()) {
                typed_ = false;
                // The list takes the keyboard at its first entry when none is selected, so
                // that Enter there takes it.
                if (list_->SelectedItem() <= 0 && list_->ListCount() > 0 &&
                    !event->modifiers().testFlag(Qt::ShiftModifier)) {
                    list_->Select(1);
                }
                list_->setFocus();
            }
            handled = true;  // a hidden list swallows the key
            return;
        }
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
            if (options_.enterTakesSelection && options_.lookAhead && source_.masterLoaded() &&
                list_->isVisible() && list_->SelectedItem() > 0) {
                setText(vb::Trim(list_->ItemText(list_->SelectedItem())));
            }
            MoveToTarget();
            HideList();
            picked_ = true;
            handled = true;
            return;
        }
        const QString typed = event->text();
        if (options_.upperCase && !typed.isEmpty() && typed.at(0).isPrint() &&
            typed != typed.toUpper()) {
            insert(typed.toUpper());
            handled = true;
        }
    });
    if (!handled) {
        QLineEdit::keyPressEvent(event);
    }
}

void InvestorIdBox::focusInEvent(QFocusEvent* event) {
    QLineEdit::focusInEvent(event);
    end(false);  // the caret after the last character
    if (options_.kind == InvestorIdBoxOptions::Kind::FullList) {
        picked_ = false;
    }
}

void InvestorIdBox::focusOutEvent(QFocusEvent* event) {
    err::Guard(QStringLiteral("InvestorIdBox.LostFocus"), [&] {
        // A menu opened from the box takes nothing from the list and moves no keyboard; only
        // the list closes under the menu.
        if (forms::KeyboardInAMenu()) {
            HideList();
            return;
        }
        const QWidget* now = QApplication::focusWidget();
        const bool intoList = now == list_ || (now != nullptr && list_->isAncestorOf(now));
        // A press on what takes no keyboard itself (an entry of the list) gives it first to the
        // window's frame around the box, which hands it on: no leaving.
        if (now != nullptr && event->reason() == Qt::MouseFocusReason && now->isAncestorOf(this)) {
            return;
        }
        if (options_.leave == InvestorIdBoxOptions::Leave::TabAfterTyping) {
            if (typed_ && event->reason() == Qt::TabFocusReason && window()->isVisible()) {
                MoveToTarget();
            }
            return;
        }
        if (options_.leave == InvestorIdBoxOptions::Leave::TypedToTarget) {
            if (typed_) {
                HideList();
                if (window()->isVisible()) {
                    MoveToTarget();
                }
                picked_ = false;
            } else if (list_->isVisible() && !intoList) {
                list_->setFocus();
            }
            return;
        }
        // Focus moving into the list takes nothing: the Down arrow cleared the pick, and a press
        // on an entry moves the keyboard there before the list selects that entry.
        if (list_->isVisible() && picked_ && !intoList) {
            SetTextFromList();
            if (options_.leavingMovesFocus) {
                MoveToTarget();
            }
            HideList();
        } else if (vb::Trim(text()).isEmpty() && !list_->isVisible()) {
            picked_ = false;
        }
    });
    QLineEdit::focusOutEvent(event);
}

void InvestorIdBox::RowsAskedFor(const QString& id) {
    rowsFor_ = id.trimmed();
    rowsGone_ = false;
}

void InvestorIdBox::OnChanged(const QString& text) {
    if (rowsFor_ && text.trimmed() != *rowsFor_) {
        rowsFor_.reset();
        rowsGone_ = true;
        if (rowsLeft_) {
            rowsLeft_();
        }
    }
    err::Guard(QStringLiteral("InvestorIdBox.Change"), [&] {
        if (options_.lookAhead &&
            !(source_.investorUser && source_.investorUser() && options_.lockForInvestor)) {
            typed_ = true;
            Filter(text);
        }
        ResetLabels();
    });
}

void InvestorIdBox::Filter(const QString& text) {
    const bool loaded = source_.masterLoaded && source_.masterLoaded();
    if (options_.kind == InvestorIdBoxOptions::Kind::FullList) {
        picked_ = false;
        if (loaded && list_->ListCount() == 0) {
            std::vector<widgets::LookAheadModel::Row> rows;
            for (const QString& id : source_.ids()) {
                if (!id.isEmpty()) {
                    rows.emplace_back(id, QString());
                }
            }
            list_->setItems(std::move(rows));
        }
        const int item = loaded && !text.isEmpty() ? list_->FindItem(text) : 0;
        if (item > 0) {
            list_->Select(item);
            list_->EnsureVisible(item);
            PlaceList();
        } else {
            HideList();
        }
        return;
    }
    list_->Clear();
    if (loaded) {
        if (text.isEmpty()) {
            picked_ = false;
            HideList();
            return;
        }
        // Blanks count for nothing at the ends: a text of blanks matches every slot.
        const qsizetype n = vb::Trim(text).size();
        const QStringView typed = QStringView(text).left(n);
        std::vector<QString> matches;
        for (const QString& id : source_.ids()) {
            // The first n characters without case; no copy per id.
            if (id.startsWith(typed, Qt::CaseInsensitive)) {
                matches.push_back(id);
            }
        }
        if (options_.sortedList) {
            std::stable_sort(matches.begin(), matches.end());
        }
        // One fill of the list, not one insertion per match.
        std::vector<widgets::LookAheadModel::Row> rows;
        rows.reserve(matches.size());
        for (QString& id : matches) {
            rows.emplace_back(std::move(id), QString());
        }
        list_->setItems(std::move(rows));
        if (!matches.empty() && options_.selectFirstMatch) {
            list_->Select(1);
            picked_ = true;  // the selection of the first entry is the list's Click
        }
    }
    if (list_->ListCount() > 0) {
        PlaceList();
    } else {
        HideList();
    }
}

void InvestorIdBox::PlaceList() {
    list_->ShowBelow(this);
    if (options_.kind == InvestorIdBoxOptions::Kind::Filtered) {
        list_->move(list_->x(), list_->y() - forms::Twips::toPx(options_.listOverlapTwips));
    }
}

void InvestorIdBox::HideList() {
    list_->hide();
}

void InvestorIdBox::ResetLabels() {
    if (name_ != nullptr) {
        mdlGenericCodes::ShowNameLabel(*name_, QString(), false);
    }
    if (caption_ != nullptr) {
        caption_->setText(options_.captionClearedOnChange ? QString() : options_.nameCaption);
    }
}

void InvestorIdBox::SetTextFromList() {
    if (!source_.masterLoaded || !source_.masterLoaded()) {
        return;
    }
    const int item = list_->SelectedItem();
    if (item > 0 && (options_.takeBlankEntry || !vb::Trim(list_->ItemText(item)).isEmpty())) {
        // Writing the text refills the list; the caller's hiding step closes it again.
        setText(vb::Trim(list_->ItemText(item)));
    }
}

namespace {

// Whether the box's window is the one in front: its workspace frame the active one, or, a
// window of its own, the active window.
bool InActiveWindow(const QWidget& box) {
    for (const QWidget* w = box.parentWidget(); w != nullptr; w = w->parentWidget()) {
        if (const auto* frame = qobject_cast<const QMdiSubWindow*>(w)) {
            return frame->mdiArea() == nullptr || frame->mdiArea()->activeSubWindow() == frame;
        }
    }
    return box.isActiveWindow();
}

}  // namespace

void InvestorIdBox::MoveToTarget() {
    // The keyboard gone on to another window (a tool bar button's) stays there: taken back, it
    // would make the window left the active one, under the one in front.
    const QWidget* now = QApplication::focusWidget();
    if (now != nullptr) {
        if (forms::FormOf(now) == forms::FormOf(this)) {
            TakeTarget();
        }
        return;
    }
    // Cleared while the workspace hands the keyboard to another window: taken only if this one
    // is still in front once that is done.
    QTimer::singleShot(0, this, [this] {
        const QWidget* later = QApplication::focusWidget();
        if (InActiveWindow(*this) &&
            (later == nullptr || forms::FormOf(later) == forms::FormOf(this))) {
            TakeTarget();
        }
    });
}

void InvestorIdBox::TakeTarget() {
    for (const QPointer<QWidget>& w : chain_) {
        if (w != nullptr && w->isEnabled()) {
            w->setFocus();
            return;
        }
    }
    if (target_ != nullptr && target_->isEnabled()) {
        target_->setFocus();
    }
}

void InvestorIdBox::OnListLostFocus() {
    SetTextFromList();
    HideList();
    picked_ = true;
    if (listLeaveTarget_ != nullptr && window()->isVisible()) {
        if (listLeaveTarget_->isVisible()) {
            listLeaveTarget_->setFocus();
        } else {
            MoveToTarget();
        }
    }
    if (options_.kind == InvestorIdBoxOptions::Kind::FullList && name_ != nullptr &&
        name_->text().isEmpty()) {
        ShowName();
    }
}

}  // namespace books
