#pragma once
// What the account windows share: amounts as the statements show them, the margin group of a
// group combo, the retained investor, the log line, sending a request with the answer to
// "nobody listens", the window's size with its frame, and the wait that releases a query the
// server never ends. GUI thread only.

#include <QObject>
#include <QSize>
#include <QString>
#include <QTimer>

#include <cstdint>
#include <functional>
#include <optional>

#include "shell/lists/RefDataLists.h"

class QLabel;
class QWidget;

namespace books {
class InvestorIdBox;
}
namespace forms {
class FormBase;
class VbComboBox;
}  // namespace forms

namespace accounts {

// An amount text (currency units, decimal point) as "##,###,##0.00"; an empty text or one that
// is no number shows as "0.00".
QString Amount(const QString& text);
// The number of an amount text; 0 for an empty text or one that is no number.
double AmountValue(const QString& text);

// The window's group box from the session's margin groups.
void FillGroups(const mdlGenericCodes::GroupBox& box);
// The number of the group at a position of a group combo: the text after the last "|" of the
// n-th group entry. Nothing when there is no such group or its number is no number.
std::optional<int32_t> GroupNumberAt(int comboIndex);
// The group number of the window's group box, or the message that the user has no margin group
// (nothing then may be sent).
std::optional<int32_t> SelectedGroup(const forms::VbComboBox& groups, const QString& title);

// The retained investor after a query: the typed ID when the account code is retained, else
// the office id.
void RetainInvestor(const QString& investorId);
// The same with the stricter rule of the statement windows: the office id only when one of
// the retain settings is on, else nothing.
void RetainInvestorOrOffice(const QString& investorId);
// An enabled investor box gets the retained account when a retain option is on, else
// nothing; its look-up list is hidden.
void PrefillInvestor(books::InvestorIdBox& box);

// One trace line at the program's level.
void Log(const QString& text);

// Whether the futures-and-options product is enabled; tests replace the source.
std::function<bool()>& FnoProductEnabled();

// Sends the record with the program's client window as sender; false, with one line in the
// message window, when no component takes the topic (the caller gives its buttons back).
bool SendRequest(const char* topic, const void* data, int32_t length, const QString& what);

// Sizes the window to an outer size in pixels, caption and borders included, as the layouts'
// heights count them, but never below the client size that shows what must be seen whole nor
// wider than the workspace (the screen before it is framed). Once the form sits in the workspace
// its frame is resized: resizing the form alone would leave the frame as it was. Gives the client
// size it leads to.
QSize ResizeWindow(forms::FormBase& form, QSize outer, QSize leastClient);
// The outer size that ResizeWindow would give.
QSize WindowSizeFor(const forms::FormBase& form, QSize outer, QSize leastClient);

// Widens a caption to hold its whole text at the font it has, and `other` as well (a caption
// the label may be given later); never narrows it.
void WidenToCaption(QLabel& label, const QString& other = QString());

// Releases the waiting window of a query kind as the refresh-enable notice would, when the
// query has not ended within the configured time.
class QueryWait : public QObject {
    Q_OBJECT
public:
    QueryWait(QObject* parent, int32_t kind);
    void Start();
    void Stop() { timer_.stop(); }

private:
    int32_t kind_;
    QTimer timer_;
};

}  // namespace accounts
