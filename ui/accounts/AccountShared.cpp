/*
 * Shared helpers for the account windows: amounts, margin groups, the retained investor, sending
 * requests, window sizes and a time limit on queries. The group functions all work from one
 * filtered list, so a position in the combo can be turned back into a group number. The investor
 * functions pass an id from one window to the next through mdlMain's retained account code, under
 * the order entry defaults.
 */
#include "accounts/AccountShared.h"

#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QStringList>

#include <algorithm>

#include "books/InvestorIdBox.h"
#include "core/forms/FormBase.h"
#include "core/forms/FormRegistry.h"
#include "core/forms/Geometry.h"
#include "core/forms/VbControls.h"
#include "core/prompt/Prompt.h"
#include "core/refdata/SettingSource.h"
#include "core/session/SessionState.h"
#include "core/vb/VbArray.h"
#include "core/vb/VbFormat.h"
#include "core/vb/VbString.h"
#include "pelk/platform/library.h"
#include "positions/PositionShared.h"
#include "shell/lists/RefDataLists.h"
#include "shell/messagecentre/CentreState.h"
#include "shell/messagecentre/frmMessageWindow.h"
#include "shell/modules/OrderEntry.h"
#include "shell/modules/mdlMain.h"
#include "shell/notification/QueryEnd.h"
#include "widgets/LookAheadList.h"

namespace accounts {
namespace {

// The group entries that the combo shows, in its order.
QStringList GroupEntries() {
    QStringList out;
    const vb::Array<QString>& list = messagecentre::GroupList();
    // The array brings its own bounds, both inclusive. Blank entries are skipped, so a position in
    // the result can differ from the array's index: from "A|7", "" and "B|9", position 1 is "B|9".
    for (int i = list.LBound(); i <= list.UBound(); ++i) {
        if (!vb::Trim(list(i)).isEmpty()) {
            out.push_back(list(i));
        }
    }
    return out;
}

}  // namespace

double AmountValue(const QString& text) {
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    return ok ? value : 0.0;
}

// "1234.5" becomes "1,234.50"; empty or unreadable text becomes "0.00".
QString Amount(const QString& text) {
    return vb::Format(AmountValue(text), u"##,###,##0.00");
}

void FillGroups(const mdlGenericCodes::GroupBox& box) {
    const QStringList entries = GroupEntries();
    mdlGenericCodes::FillGroupCombo(box, entries, static_cast<int>(entries.size()));
}

// The number is what follows the last bar, so "Main|12" gives 12, and a bar within the name does
// no harm. The list is read afresh on each call, so the combo has to be refilled when the groups
// change or its positions no longer match. A position outside the list, such as -1 for no
// selection, or a tail that is not a number gives nullopt.
std::optional<int32_t> GroupNumberAt(int comboIndex) {
    const QStringList entries = GroupEntries();
    if (comboIndex < 0 || comboIndex >= entries.size()) {
        return std::nullopt;
    }
    const QString& entry = entries.at(comboIndex);
    bool ok = false;
    const int32_t number = entry.mid(entry.lastIndexOf(u'|') + 1).trimmed().toInt(&ok);
    return ok ? std::optional<int32_t>(number) : std::nullopt;
}

// The message also appears when groups exist but none is selected, as both cases come back as
// nullopt. Callers need only stop on an empty result.
std::optional<int32_t> SelectedGroup(const forms::VbComboBox& groups, const QString& title) {
    const std::optional<int32_t> group = GroupNumberAt(groups.ListIndex());
    if (!group) {
        prompt::MsgBox(QStringLiteral("No Margin Group is available for this user."),
                       prompt::vbInformation, title);
    }
    return group;
}

// A disabled box keeps its text. Otherwise the box is overwritten, and emptied when neither retain
// setting is 1.
void PrefillInvestor(books::InvestorIdBox& box) {
    if (!box.isEnabled()) {
        return;
    }
    const auto& d = mdlMain::OrderEntryDefaults();
    const bool retain = d.RetainAccountCode == 1 || d.RetainOfficeId == 1;
    box.setText(retain ? mdlMain::retainedAccountCode() : QString());
    box.list().hide();
}

// Whenever the account code is not to be retained, the office id is stored instead, even if
// RetainOfficeId is off.
void RetainInvestor(const QString& investorId) {
    const auto& d = mdlMain::OrderEntryDefaults();
    mdlMain::retainedAccountCode() =
        d.RetainAccountCode == 1 ? investorId.trimmed() : d.OfficeId.trimmed();
}

// Differs from RetainInvestor when both settings are off: the retained code is then cleared. If
// both are on, the investor wins over the office.
void RetainInvestorOrOffice(const QString& investorId) {
    const auto& d = mdlMain::OrderEntryDefaults();
    mdlMain::retainedAccountCode() = d.RetainAccountCode == 1 ? investorId.trimmed()
                                     : d.RetainOfficeId == 1  ? d.OfficeId.trimmed()
                                                              : QString();
}

void Log(const QString& text) {
    refdata::Settings().WriteLog(session::Session().LogTrace, 1, text);
}

// Returns the stored function by reference, so a caller can put another source in its place. The
// default looks up the library once, on its first call, and keeps the outcome: if the library or
// the procedure is not found, the answer stays false.
std::function<bool()>& FnoProductEnabled() {
    static std::function<bool()> source = [] {
        using Getter = int32_t();
        static Getter* get = [] {
            const uint32_t module = platform::LoadLibrary("SettingStore.dll");
            return module != 0 ? platform::BindProc<Getter>(module, "GetFNOProductEnable")
                               : nullptr;
        }();
        return get != nullptr && get() != 0;
    };
    return source;
}

// False means that nobody took the record, and the user has then been told in the message log.
// True says nothing about a reply.
bool SendRequest(const char* topic, const void* data, int32_t length, const QString& what) {
    const int32_t sent = positions::SendRecord(topic, data, length);
    if (positions::NobodyAnswers(sent)) {
        messagecentre::RespLogMessages(
            QStringLiteral("   Pelk :  ") + what +
                QStringLiteral(" Not Sent - the account service is not available"),
            4);
        return false;
    }
    return true;
}

QSize WindowSizeFor(const forms::FormBase& form, QSize outer, QSize leastClient) {
    const QWidget* window = form.container();
    const QSize frame = window->size() - form.widget()->size();  // none before it is framed
    // A framed window stays inside its workspace, above the docked quick entry; its grids
    // scroll.
    QSize room = forms::ScreenSize();
    if (const QMdiSubWindow* sub = form.subWindow(); sub != nullptr && sub->mdiArea() != nullptr) {
        room.setWidth(sub->mdiArea()->contentsRect().width());
        if (const QRect free = forms::FormRegistry::WorkspaceRoom(); !free.isEmpty()) {
            room.setHeight(free.height());
        }
    }
    // The least client size can raise the wanted size, but the room has the last word. With a
    // frame 10 wide, a wanted width of 600 and a least client width of 700 the result is 710, or
    // 640 in a workspace 640 wide.
    const int width = std::max(outer.width(), frame.width() + leastClient.width());
    const int height = std::max(outer.height(), frame.height() + leastClient.height());
    return {std::min(width, room.width()), std::min(height, room.height())};
}

QSize ResizeWindow(forms::FormBase& form, QSize outer, QSize leastClient) {
    QWidget* window = form.container();
    // The frame is measured before the resize, while window and client sizes still belong
    // together. The result is the new client size: 640 by 400 with a frame of 10 by 30 gives 630
    // by 370.
    const QSize frame = window->size() - form.widget()->size();
    const QSize size = WindowSizeFor(form, outer, leastClient);
    form.setWindowSize(size);
    return size - frame;
}

// Makes room for the present caption and for another one the label may show later. The label never
// gets narrower.
void WidenToCaption(QLabel& label, const QString& other) {
    const int text = std::max(label.sizeHint().width(),
                              other.isEmpty() ? 0 : label.fontMetrics().horizontalAdvance(other));
    label.resize(std::max(label.width(), text), label.height());
}

QueryWait::QueryWait(QObject* parent, int32_t kind) : QObject(parent), kind_(kind) {
    timer_.setSingleShot(true);
    connect(&timer_, &QTimer::timeout, this, [this] {
        // The query may have ended before the time is up, so the kind is released only if it is
        // still pending.
        if (notification::PendingQuery(kind_) != 0) {
            notification::ReleaseQueryKind(kind_);
        }
    });
}

void QueryWait::Start() {
    // Starting a running timer begins the full time again. The setting is in seconds and the timer
    // counts milliseconds, so 30 becomes 30000.
    timer_.start(mdlMain::QueryTimeoutSeconds() * 1000);
}

}  // namespace accounts
