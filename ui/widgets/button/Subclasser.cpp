#include "widgets/button/Subclasser.h"

#include <QCoreApplication>
#include <QEvent>
#include <QMouseEvent>
#include <QThread>
#include <QWidget>

#include <algorithm>

#include "core/forms/WindowIdentity.h"
#include "core/vb/VbError.h"
#include "pelk/platform/eventlog.h"

namespace widgets {

namespace msg {

int32_t FromEvent(const QEvent& event) {
    switch (event.type()) {
        case QEvent::Move:
            return kMove;
        case QEvent::Resize:
            return kSize;
        case QEvent::FocusIn:
            return kSetFocus;
        case QEvent::FocusOut:
            return kKillFocus;
        case QEvent::EnabledChange:
            return kEnable;
        case QEvent::Paint:
            return kPaint;
        case QEvent::Close:
            return kClose;
        case QEvent::PaletteChange:
        case QEvent::ApplicationPaletteChange:
            return kSysColorChange;
        case QEvent::Show:
        case QEvent::Hide:
            return kShowWindow;
        case QEvent::KeyPress:
            return kKeyDown;
        case QEvent::KeyRelease:
            return kKeyUp;
        case QEvent::MouseMove:
            return kMouseMove;
        case QEvent::MouseButtonPress:
            return kLButtonDown;
        case QEvent::MouseButtonRelease:
            return kLButtonUp;
        case QEvent::MouseButtonDblClick:
            return kLButtonDblClk;
        case QEvent::Wheel:
            return kMouseWheel;
        case QEvent::Leave:
            return kMouseLeave;
        case QEvent::StyleChange:
        case QEvent::ThemeChange:
            return kThemeChanged;
        default:
            return 0x10000 + static_cast<int32_t>(event.type());
    }
}

}  // namespace msg

namespace {

// The mouse position as the window system packs it (x low word, y high word).
intptr_t LParamOf(const QEvent& event) {
    if (const auto* mouse = dynamic_cast<const QSinglePointEvent*>(&event)) {
        const QPoint p = mouse->position().toPoint();
        return static_cast<intptr_t>((static_cast<uint32_t>(p.y() & 0xFFFF) << 16) |
                                     static_cast<uint32_t>(p.x() & 0xFFFF));
    }
    return 0;
}

bool Lists(const Subclasser::Table& table, int32_t message) {
    if (table.count == msg::kAllMessages) {
        return true;
    }
    const int n = std::clamp(table.count, 0, Subclasser::kMessageSlots);
    return std::find(table.entries.begin(), table.entries.begin() + n, message) !=
           table.entries.begin() + n;
}

}  // namespace

// The filter of one window. It lives as a child of the window and is released only by itself,
// on an event after the release was asked, once no call of the widget's own handling is in
// progress for it.
class Subclasser::Record : public QObject {
public:
    Record(QWidget* window, int32_t hWnd, SubclassOwner* owner, int32_t userValue)
        : QObject(window), window_(window), hWnd_(hWnd), owner_(owner), userValue_(userValue) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != window_) {
            return false;
        }
        if (releaseMark_ && busy_ == 0) {
            release();
            return false;  // the widget handles the event as if never watched
        }
        const int32_t message = msg::FromEvent(*event);
        const bool before = Lists(before_, message);
        if (!before && !Lists(after_, message)) {
            return false;
        }
        const uintptr_t wParam = 0;
        const intptr_t lParam = LParamOf(*event);
        int32_t result = 0;
        bool handled = false;
        if (before && !releaseMark_) {
            owner_->OnSubclassedMessage(true, handled, result, hWnd_, message, wParam, lParam,
                                        userValue_);
            if (handled) {
                return true;
            }
        }
        if (!Lists(after_, message)) {
            return false;
        }
        ++busy_;
        result = static_cast<QObject*>(window_)->event(event) ? 1 : 0;
        --busy_;
        if (busy_ == 0 && releaseMark_) {
            release();
            return true;
        }
        if (Lists(after_, message)) {
            owner_->OnSubclassedMessage(false, handled, result, hWnd_, message, wParam, lParam,
                                        userValue_);
            event->setAccepted(result != 0);
        }
        return true;
    }

    void release() {
        window_->removeEventFilter(this);
        releaseMark_ = true;
        released_ = true;
        deleteLater();
    }

    QWidget* window_;
    int32_t hWnd_;
    SubclassOwner* owner_;
    int32_t userValue_;
    int busy_ = 0;
    bool releaseMark_ = false;
    bool released_ = false;
    Table before_;
    Table after_;
};

Subclasser::Subclasser(QString ownerType) : ownerType_(std::move(ownerType)) {}

Subclasser::~Subclasser() {
    UnsubclassAll();
}

void Subclasser::LogSubclassError(const char* routine, const QString& text) const {
    QString source = QCoreApplication::applicationName();
    if (source.isEmpty()) {
        source = QStringLiteral("Pelk");
    }
    const QString line =
        ownerType_ + QLatin1Char('.') + QLatin1String(routine) + QStringLiteral(": ") + text;
    platform::ReportEvent(source.toStdString(), platform::EventType::Error, line.toStdString());
}

bool Subclasser::sc_Subclass(int32_t hWnd, int32_t userValue, int32_t ordinal, SubclassOwner* owner,
                             bool /*hostGuard*/) {
    QWidget* window = forms::WidgetFromWindowId(hWnd);
    if (hWnd == 0 || window == nullptr) {
        LogSubclassError("sc_Subclass", QStringLiteral("Invalid window handle"));
        return false;
    }
    if (window->thread() != QThread::currentThread()) {
        LogSubclassError("sc_Subclass", QStringLiteral("Window handle belongs to another process"));
        return false;
    }
    // The engine itself has no handler, and an owner offers only its last method.
    if (owner == nullptr || ordinal != 1) {
        LogSubclassError("sc_Subclass", QStringLiteral("Callback method not found"));
        return false;
    }
    if (!windows_) {
        windows_ = std::make_unique<std::vector<std::pair<int32_t, QPointer<Record>>>>();
    }
    if (isSubclassed(hWnd)) {
        LogSubclassError("sc_Subclass", QStringLiteral("Window handle is already subclassed"));
        return false;
    }
    auto* record = new Record(window, hWnd, owner, userValue);  // owned by the window
    window->installEventFilter(record);
    windows_->emplace_back(hWnd, record);
    return true;
}

bool Subclasser::isSubclassed(int32_t hWnd) const {
    return windows_ && std::any_of(windows_->begin(), windows_->end(),
                                   [hWnd](const auto& e) { return e.first == hWnd; });
}

Subclasser::Record* Subclasser::zMap_hWnd(int32_t hWnd) {
    if (!windows_) {
        LogSubclassError("zMap_hWnd", QStringLiteral("Subclassing hasn't been started"));
        return nullptr;
    }
    const auto it = std::find_if(windows_->begin(), windows_->end(),
                                 [hWnd](const auto& e) { return e.first == hWnd; });
    if (it == windows_->end()) {
        LogSubclassError("zMap_hWnd", QStringLiteral("Window handle isn't subclassed"));
        return nullptr;
    }
    return it->second.data();
}

void Subclasser::zAddMsg(Record& record, int32_t message, bool before) {
    Table& t = before ? record.before_ : record.after_;
    if (message == msg::kAllMessages) {
        t.count = msg::kAllMessages;
        return;
    }
    if (t.count >= kMessageSlots) {
        LogSubclassError("zAddMsg",
                         QStringLiteral("Message table overflow. Either increase the value of "
                                        "Const MSG_ENTRIES or use ALL_MESSAGES instead of "
                                        "specific message values"));
        return;
    }
    const int n = std::max(t.count, 0);
    for (int i = 0; i < n; ++i) {
        if (t.entries[static_cast<size_t>(i)] == 0) {
            t.entries[static_cast<size_t>(i)] = message;
            return;
        }
        if (t.entries[static_cast<size_t>(i)] == message) {
            return;
        }
    }
    t.entries[static_cast<size_t>(n)] = message;
    t.count = n + 1;
}

void Subclasser::zDelMsg(Record& record, int32_t message, bool before) {
    Table& t = before ? record.before_ : record.after_;
    if (message == msg::kAllMessages) {
        t.count = 0;
        return;
    }
    for (int i = 0; i < t.count; ++i) {
        if (t.entries[static_cast<size_t>(i)] == message) {
            t.entries[static_cast<size_t>(i)] = 0;
            return;
        }
    }
    LogSubclassError("zDelMsg", QStringLiteral("Message &H") +
                                    QString::number(static_cast<uint32_t>(message), 16).toUpper() +
                                    QStringLiteral(" not found in table"));
}

void Subclasser::WatchMessage(int32_t hWnd, int32_t message, int when) {
    Record* record = zMap_hWnd(hWnd);
    if (record == nullptr || record->released_) {
        return;
    }
    if (when & Before) {
        zAddMsg(*record, message, true);
    }
    if (when & After) {
        zAddMsg(*record, message, false);
    }
}

void Subclasser::UnwatchMessage(int32_t hWnd, int32_t message, int when) {
    Record* record = zMap_hWnd(hWnd);
    if (record == nullptr || record->released_) {
        return;
    }
    if (when & Before) {
        zDelMsg(*record, message, true);
    }
    if (when & After) {
        zDelMsg(*record, message, false);
    }
}

int32_t Subclasser::CallPriorProcedure(int32_t hWnd, int32_t message, uintptr_t /*wParam*/,
                                       intptr_t /*lParam*/) {
    Record* record = zMap_hWnd(hWnd);
    if (record == nullptr || record->released_) {
        return 0;
    }
    QEvent::Type type = QEvent::None;
    switch (message) {
        case msg::kSysColorChange:
            type = QEvent::PaletteChange;
            break;
        case msg::kThemeChanged:
            type = QEvent::StyleChange;
            break;
        case msg::kMouseLeave:
            type = QEvent::Leave;
            break;
        default:
            if (message > 0x10000 && message < 0x20000) {
                type = static_cast<QEvent::Type>(message - 0x10000);
            }
    }
    if (type == QEvent::None) {
        return 0;
    }
    QEvent event(type);
    ++record->busy_;
    const bool result = static_cast<QObject*>(record->window_)->event(&event);
    --record->busy_;
    return result ? 1 : 0;
}

int32_t Subclasser::GetWindowUserValue(int32_t hWnd) {
    Record* record = zMap_hWnd(hWnd);
    return record != nullptr && !record->released_ ? record->userValue_ : 0;
}

void Subclasser::SetWindowUserValue(int32_t hWnd, int32_t value) {
    if (Record* record = zMap_hWnd(hWnd); record != nullptr && !record->released_) {
        record->userValue_ = value;
    }
}

void Subclasser::sc_UnSubclass(int32_t hWnd) {
    if (!windows_) {
        LogSubclassError("sc_UnSubclass", QStringLiteral("Window handle isn't subclassed"));
        return;
    }
    if (Record* record = zMap_hWnd(hWnd); record != nullptr && !record->released_) {
        record->releaseMark_ = true;
        zDelMsg(*record, msg::kAllMessages, true);
        zDelMsg(*record, msg::kAllMessages, false);
    }
    const auto it = std::find_if(windows_->begin(), windows_->end(),
                                 [hWnd](const auto& e) { return e.first == hWnd; });
    if (it == windows_->end()) {
        err::Raise(err::kInvalidCall);
    }
    windows_->erase(it);
}

void Subclasser::UnsubclassAll() {
    if (!windows_) {
        return;
    }
    for (auto i = windows_->size(); i-- > 0;) {
        const auto& [hWnd, record] = (*windows_)[i];
        if (record && !record->released_) {
            record->releaseMark_ = true;
            record->before_.count = 0;
            record->after_.count = 0;
        }
    }
    windows_.reset();
}

std::optional<Subclasser::Table> Subclasser::table(int32_t hWnd, When which) const {
    if (!windows_) {
        return std::nullopt;
    }
    for (const auto& [id, record] : *windows_) {
        if (id == hWnd && record) {
            return which == Before ? record->before_ : record->after_;
        }
    }
    return std::nullopt;
}

}  // namespace widgets
