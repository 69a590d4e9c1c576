#pragma once
// The message centre: a borderless strip along the bottom of the main window with five tabs
// (exchange confirmations, a hidden news box, the news grid, alerts and the program's own log).
// Every message for the user enters through RespLogMessages, which writes the time-stamped,
// coloured line, keeps each box under its size limit by archiving it, writes the day files and
// runs the reactions keyed on recognised texts. Closing only hides it.

#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>

#include <array>
#include <cstdint>

#include "core/forms/VbForm.h"
#include "core/forms/WindowCalls.h"
#include "shell/notification/Items.h"
#include "widgets/grid/DataGrid.h"

class frmMessageWindow : public forms::VbForm, public forms::FontSized {
    Q_OBJECT
    Q_PROPERTY(bool ALTT MEMBER ALTT)
    Q_PROPERTY(bool genlargeflag MEMBER genlargeflag)
public:
    // The size limit of a box, in characters with a line break counted as two.
    static constexpr int kBoxLimit = 60000;

    frmMessageWindow();

    // The sink: one text for one tab (0 to 4).
    Q_INVOKABLE void RespLogMessages(const QString& m_Messages, int pTabIndex);

    // Handlers of the road's rows.
    void UserNotify(const notification::UserStatusItem& item);
    void CallResponse(const notification::NewsItem& item);
    void MarketNews(grid::MemTable& data, const notification::NewsItem& item);
    void OrderMessages(const notification::UserMessageItem& item);
    void CallResponseMF(const notification::FundMessageItem& item);
    void CallResponseIpo(const notification::IpoMessageItem& item);
    // 1-based position of the first fund scheme whose unique symbol is the text; 0 when none.
    int32_t GetMFIndexByUniqueSymbol(const QString& symbol) const;

    // Placement from the loaded workspace, and the font size of the boxes and the news grid.
    Q_INVOKABLE void SizeMe();
    void ApplySize(int sz) override;

    // The news grid's table and columns (once, at load).
    void PrepareMemoryData();
    // Switches between the enlarged and the normal layout.
    Q_INVOKABLE void EnlargeMsgWindow();
    // What the user's session wrote goes; a compact window stays compact.
    void ClearForNextUser();
    // The strip at the workspace's foot, at least `leastTwips` high.
    void NormalLayout(int leastTwips = 0);
    void SpanBoxes();

    // Events.
    void SSTab1_Click(int tab);
    void Timer1_Timer();
    void cmdMore_Click(int index);
    // Log-off: the session's archives are put aside under its user's name, where no "More"
    // opens them, and the buttons go away; the alert file goes aside too. The next user starts
    // with none.
    void CloseArchives(const QString& userName);
    void cmdClose_Click();
    void cmdPrint_Click();

    // The box of a tab's text in characters, a line break counted as two.
    int BoxLength(int tab) const;

    QTabWidget* SSTab1() const { return sstab_; }
    QPlainTextEdit* Log_txt(int index) const { return boxes_.at(static_cast<size_t>(index)); }
    QPushButton* cmdMore(int index) const { return more_.at(static_cast<size_t>(index)); }
    QPushButton* cmdCloseButton() const { return close_; }
    QPushButton* cmdPrintButton() const { return print_; }
    grid::DataGrid* grdnews() const { return news_; }
    QTimer& Timer1() { return timer1_; }
    // The picture on a tab: "Ok.ico", "Error.bmp" or empty.
    QString TabPicture(int tab) const;

    bool ALTT = false;
    bool genlargeflag = false;
    bool IsEnlarged = false;
    bool ErrorShown = false;
    bool BlinkOn = false;
    int16_t BlinkCount = 0;
    grid::MemTable::Bookmark NewsBookmark = 0;

protected:
    void Load() override;
    void QueryUnload(bool& cancel, forms::UnloadMode mode) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // Appends a line; with no colour the line keeps the colour in force at the end of the box.
    void appendLine(int tab, const QString& line, const QColor* colour);
    // Archives and empties a box that passed its limit.
    void archiveBox(int tab);
    void setTabPicture(int tab, const QString& picture);
    void boxDoubleClicked();
    void escapePressed(int16_t& key);
    void boxKeyDown(int16_t& keyCode, int16_t shift);
    void wireEvents();

    QTabWidget* sstab_;
    std::array<QPlainTextEdit*, 5> boxes_{};
    // Each box shows its newest line, unless the dealer scrolled it back.
    std::array<bool, 5> following_{true, true, true, true, true};
    std::array<QPushButton*, 5> more_{};
    QPushButton* close_;
    QPushButton* print_;
    grid::DataGrid* news_;
    QTimer timer1_;
    // The strip's height before it was enlarged, in twips, which the restore gives back.
    int normalHeight_ = 0;
    // The last line the day's journal was given and its tab: an exchange line comes for two
    // tabs, and the journal keeps it once.
    QString lastJournalled_;
    int lastJournalledTab_ = -1;
};

namespace messagecentre {

// The message sink as every caller reaches it; the third argument is accepted and ignored.
void RespLogMessages(const QString& text, int tab, int ignored = 0);

// Installs the sink into the road's hook and connects the message centre's handlers of the
// road's rows (program start); installing again replaces them. The uninstall takes both away.
void InstallMessageCentre();
void UninstallMessageCentre();

// An answer to one of the program's requests, written to the log tab; the first "Subscribe
// Request" after a log-on completes the log-on first.
void PelkLog(const QString& code, const QString& name, int32_t response, const QString& error);
void CompleteLogon();

}  // namespace messagecentre
