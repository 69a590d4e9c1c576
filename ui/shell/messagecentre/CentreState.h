#pragma once
// What the message centre keeps between messages beside its windows: the tab that blinks, the
// link and order-flow counters its reactions drive, the alert pop-up's series, the latest news
// item's priority and time, the message window's saved placement, and the folders of the
// message files. GUI thread only.

#include <QString>

#include <cstdint>

#include "core/vb/VbArray.h"

namespace messagecentre {

struct CentreState {
    // The tab of the latest message; the blink flashes its picture.
    int16_t LastMsgTab = 0;
    // Disconnect texts since the last log-on attempt.
    int32_t DisconnectCount = 0;
    // The restart box was shown since the last log-on attempt: a drop closes every channel and
    // each says so, but the dealer is told once.
    bool RestartTold = false;
    // The last link text seen was a disconnect: the lamp shows the link lost.
    bool LinkShownLost = false;
    // Bulk conversions running, and their requests not yet acknowledged.
    bool EqBulkConvertActive = false;
    bool FnoBulkConvertActive = false;
    int16_t EqConvertPending = 0;
    int16_t FnoConvertPending = 0;
    // The first market watch of the session was opened.
    bool WatchOpened = false;
    // The alert pop-up was brought up and not reset since.
    bool AlertPopupVisible = false;
    // Priority (1 high, 2 medium, 3 low) and time (hhmmss) of the latest news item, or what the
    // pop-up trigger filed an alert under.
    int32_t NewsPriority = 0;
    int32_t NewsTime = 0;
    // An alert record (not an order message) is being handled.
    bool AlertRecordPending = false;
    // The message window's placement from the loaded workspace, twips; 0 = nothing saved.
    int32_t SavedMsgLeft = 0;
    int32_t SavedMsgTop = 0;
    int32_t SavedMsgWidth = 0;
    int32_t SavedMsgHeight = 0;
    // The response code of the last "IPO Order Entry Response" (0 after a successful one), and
    // an IPO application accepted and not yet answered.
    int32_t IPOEntryErrorCode = 0;
    bool IPOEntryPending = false;
    // The server's text of the last refused IPO book question.
    QString IPOQueryRefusal;
    // A day file failed its last write; the dealer was told.
    bool MessageFileFailing = false;
};

CentreState& State();

// The folders of the message files, in the stored (Windows) form ending with a separator, and
// the run's tag of the archive names. Read from the registry on first use; tests set them.
struct MessageFolders {
    QString Log;           // File_Log of SOFTWARE\Pelk\LOG
    QString Stats;         // File_Stats of SOFTWARE\Pelk\Kvo
    QString MessageFiles;  // MessageFileFolder of SOFTWARE\Pelk\Kvo, "C:\Corvane\" when missing
    int16_t ProcessTag = 0;
};

MessageFolders& Folders();

// The margin groups of the session: one "name|number" entry per group row, and the distinct
// entries in first-seen order (the statement and transfer windows offer them).
vb::Array<QString>& GroupEntries();
vb::Array<QString>& GroupList();

// The program's trace line (the configured level as type, sub-type 1).
void Trace(const QString& text);

}  // namespace messagecentre
