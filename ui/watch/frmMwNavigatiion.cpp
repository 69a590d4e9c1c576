/*
 * Keeps the user's named watch lists: creates, deletes and opens them, picks the default one and
 * edits their scrips. A change of row in lstWatchName_ runs lstWatchName_Click, which reads that
 * list's scrips again and sets the buttons to match. Scrips from the instrument search gather in
 * picks_, with NotSaved set, until cmdSave_Click or cmdAdd_Click hands them to SaveWatchSymbols.
 * Opening goes through openList, which lets frmMW check and build the watch and then hides this
 * window. Outside log-off a close only hides the window, so the selection and pending picks
 * outlive it.
 */
#include "watch/frmMwNavigatiion.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>

#include "core/files/IniFile.h"
#include "core/forms/FormRegistry.h"
#include "core/forms/Geometry.h"
#include "core/forms/VbKeys.h"
#include "core/prompt/Prompt.h"
#include "core/session/Edition.h"
#include "core/session/SessionState.h"
#include "shell/modules/InstrumentCalls.h"
#include "shell/modules/MainRoutines.h"
#include "shell/modules/MainState.h"
#include "shell/modules/MainWindowCalls.h"
#include "shell/modules/Procedures.h"
#include "shell/modules/WindowRegistration.h"
#include "watch/WatchServices.h"
#include "watch/frmMW.h"

using session::Edition;

namespace {

namespace lists = watch::lists;

}  // namespace

namespace pelkui_watch {

void RegisterFrmMwNavigatiion() {
    modules::RegisterWindow<frmMwNavigatiion>(QStringLiteral("frmMwNavigatiion"));
}

}  // namespace pelkui_watch

namespace {

// The default list is marked inside its own name, as in "ABC(DEFAULT)", so code that compares or
// deletes names has to allow for the suffix.
const QString kDefault = QStringLiteral("(DEFAULT)");
const QString kOnly30 = QStringLiteral("Only 30 Stock Can Be Configured Per Marketwatch");

int Px(int twips) {
    return forms::Twips::toPx(twips);
}

using forms::Twips::Place;

// Also resets the opened-scrip counter. openList tests that counter after CallMyWatch to decide on
// the snapshot request, so this has to run before openList, as it does when it supplies the theme
// argument.
QString ThemeOfList(const QString& name) {
    const QString theme = files::IniFile(session::ConfigFilePath(QStringLiteral("MW.INI")))
                              .read(name, QStringLiteral("THEME"))
                              .trimmed();
    lists::OpenedScripCount() = 0;
    return theme.isEmpty() ? QString::fromLatin1(frmMW::kDefaultTheme) : theme;
}

QStringList OpenWatchNames() {
    return frmMW::OpenWatchNames();
}

}  // namespace

frmMwNavigatiion::frmMwNavigatiion() : forms::VbForm(QStringLiteral("frmMwNavigatiion")) {
    setCaption(QStringLiteral("Market Watch Navigation"));
    setMdiChild(true);
    setOpensInsideWorkspace(true);
    setHideOnClose(true);
    setKeyPreview(true);
    const auto button = [this](QWidget* parent, const char* name, const char* caption) {
        auto* b = new QPushButton(QString::fromLatin1(caption), parent);
        b->setObjectName(QString::fromLatin1(name));
        return b;
    };
    auto* watchLists = new QGroupBox(QStringLiteral("Watch Lists"), this);
    watchLists->setObjectName(QStringLiteral("Frame1"));
    // Place takes left, top, width and height in twips, with gaps of 120 between columns: this
    // frame ends at 120 + 3000 = 3120 and the next one starts at 3240. The fixed form size follows
    // from the same sums, 6960 + 1440 + 120 = 8520 wide, so a moved control may need a new size
    // there.
    Place(watchLists, 120, 60, 3000, 4200);
    lstWatchName_ = new QListWidget(watchLists);
    lstWatchName_->setObjectName(QStringLiteral("lstWatchName"));
    Place(lstWatchName_, 120, 300, 2760, 3180);
    deleteList_ = button(watchLists, "cmdelete", "&Delete List");
    Place(deleteList_, 120, 3600, 1320, 420);
    update_ = button(watchLists, "cmdSave", "&Update List");
    Place(update_, 1560, 3600, 1320, 420);

    auto* scrips = new QGroupBox(QStringLiteral("Scrips"), this);
    scrips->setObjectName(QStringLiteral("fraScrips"));
    Place(scrips, 3240, 60, 3600, 4200);
    lstSymbol_ = new QListWidget(scrips);
    lstSymbol_->setObjectName(QStringLiteral("lstSymbol"));
    Place(lstSymbol_, 120, 300, 3360, 3180);
    deleteScrip_ = button(scrips, "Command1", "Delete S&crip");
    Place(deleteScrip_, 120, 3600, 1620, 420);
    addScrip_ = button(scrips, "cmdclear", "&Add Scrip");
    Place(addScrip_, 1860, 3600, 1620, 420);

    auto* add = new QGroupBox(QStringLiteral("Add New Watch List"), this);
    add->setObjectName(QStringLiteral("Frame2"));
    Place(add, 120, 4320, 6720, 1080);
    auto* nameLabel = new QLabel(QStringLiteral("&Name"), add);
    nameLabel->setObjectName(QStringLiteral("R"));
    Place(nameLabel, 120, 420, 600, 300);
    text1_ = new QLineEdit(add);
    text1_->setObjectName(QStringLiteral("Text1"));
    // The limit of 10 matches the name pattern in MayDeleteListFile. A longer name could be
    // created, but its file would then fail that pattern and stay behind on delete.
    text1_->setMaxLength(10);
    text1_->setToolTip(QStringLiteral("Create New Watch"));
    // The context menu would offer Paste, which goes past the key filter that holds typed names to
    // capital letters and digits.
    text1_->setContextMenuPolicy(Qt::NoContextMenu);
    text1_->installEventFilter(this);
    nameLabel->setBuddy(text1_);
    Place(text1_, 720, 380, 1800, 360);
    addList_ = button(add, "cmdAdd", "Add &List");
    Place(addList_, 2640, 360, 1320, 420);
    auto* themeLabel = new QLabel(QStringLiteral("Theme"), add);
    themeLabel->setObjectName(QStringLiteral("Label3"));
    Place(themeLabel, 4080, 420, 600, 300);
    lstTheme_ = new QComboBox(add);
    lstTheme_->setObjectName(QStringLiteral("lstTheme"));
    lstTheme_->setEditable(true);
    Place(lstTheme_, 4680, 380, 1920, 360);

    open_ = button(this, "Command4", "&Open List");
    Place(open_, 6960, 180, 1440, 420);
    check1_ = new QCheckBox(QStringLiteral("&Default"), this);
    check1_->setObjectName(QStringLiteral("Check1"));
    Place(check1_, 6960, 720, 1440, 360);
    close_ = button(this, "cmdClose", "&Close");
    Place(close_, 6960, 1200, 1440, 420);
    setFixedSize(Px(8520), Px(5520));

    connect(open_, &QPushButton::clicked, this, [this] { Command4_Click(); });
    connect(close_, &QPushButton::clicked, this, [this] { cmdClose_Click(); });
    connect(deleteScrip_, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(addScrip_, &QPushButton::clicked, this, [this] { cmdClear_Click(); });
    connect(deleteList_, &QPushButton::clicked, this, [this] { cmdelete_Click(); });
    connect(update_, &QPushButton::clicked, this, [this] { cmdSave_Click(); });
    connect(addList_, &QPushButton::clicked, this, [this] { cmdAdd_Click(); });
    connect(check1_, &QCheckBox::clicked, this, [this] { Check1_Click(); });
    // Fires for setCurrentRow in code as well as for the user's clicks and arrow keys, but not
    // when the row stays the same. Code that needs a refresh in that case calls lstWatchName_Click
    // itself.
    connect(lstWatchName_, &QListWidget::currentRowChanged, this, [this] { lstWatchName_Click(); });
    connect(lstWatchName_, &QListWidget::itemDoubleClicked, this, [this] { Command4_Click(); });
    connect(lstSymbol_, &QListWidget::currentRowChanged, this,
            [this](int row) { deleteScrip_->setEnabled(row >= 0); });
    connect(text1_, &QLineEdit::textChanged, this,
            [this](const QString& t) { addList_->setEnabled(!t.trimmed().isEmpty()); });
    connect(lstTheme_, &QComboBox::editTextChanged, this, [this] {
        // Load also changes the text when it fills the combo. The focus test keeps the message for
        // changes made while the user is in the box.
        if (lstTheme_->hasFocus()) {
            prompt::MsgBox(QStringLiteral("Close And Reopen the Market Watch "), prompt::vbOKOnly);
        }
    });
    lstWatchName_->installEventFilter(this);
    lstSymbol_->installEventFilter(this);
}

void frmMwNavigatiion::Load() {
    Move(100, 100);
    forms::ScaleFormToScreen(*this);
    lstTheme_->clear();
    const files::IniFile themes(session::ConfigFilePath(QStringLiteral("themes.ini")));
    for (const QString& s : themes.sections()) {
        if (s != QLatin1String("Color") && s != QLatin1String("GINDEXWATCH") &&
            s != QLatin1String("TradeTicker") && s != QLatin1String("CustomiseTicker")) {
            lstTheme_->addItem(s);
        }
    }
    // The index -1 leaves the combo without a selection when themes.ini yields no theme.
    lstTheme_->setCurrentIndex(lstTheme_->count() > 0 ? 0 : -1);
    // Check1_Click acts on the box only while guard_ is true; code that sets the box itself lowers
    // the guard around the change.
    guard_ = true;
    for (QPushButton* b : {addList_, deleteList_, addScrip_, update_}) {
        b->setEnabled(false);
    }
    NotSaved = false;
    fillLists();
}

void frmMwNavigatiion::fillLists() {
    // Clearing the list would otherwise report a row change and run lstWatchName_Click in the
    // middle of the refill. Nothing is selected afterwards, so the caller restores the row if it
    // needs one.
    const QSignalBlocker quiet(lstWatchName_);
    lstWatchName_->clear();
    lstWatchName_->addItems(lists::GetWatchList());
}

// Repeats the click for the current row, so the scrips are read again at each activation. When no
// row is current yet, the same call greys out the buttons that need a list.
void frmMwNavigatiion::Activate() {
    if (lstWatchName_->count() > 0) {
        lstWatchName_Click();
    }
    if (session::IsEdition(Edition::Mbrtl)) {
        setCaption(QStringLiteral("Sector wise MarketWatch"));
    }
}

// Brings the default box, the scrip list and the buttons in line with the current row. It can be
// called at any time, also with no row selected, and leaves guard_ true.
void frmMwNavigatiion::lstWatchName_Click() {
    const QListWidgetItem* item = lstWatchName_->currentItem();
    const QString name = item != nullptr ? item->text() : QString();
    guard_ = false;
    check1_->setChecked(name.contains(kDefault));
    // The default list's own box is greyed: the default is moved by ticking the box on another
    // list, not by unticking it here.
    check1_->setEnabled(!name.contains(kDefault));
    guard_ = true;
    lstSymbol_->clear();
    if (item == nullptr) {
        for (QPushButton* b : {update_, open_, deleteList_, addScrip_, deleteScrip_}) {
            b->setEnabled(false);
        }
        return;
    }
    for (const QString& s : lists::GetMyWatchSymbols(name)) {
        // A blank entry would show as an empty row and count towards the limit, which is tested
        // against lstSymbol_->count().
        if (!s.trimmed().isEmpty()) {
            lstSymbol_->addItem(s);
        }
    }
    open_->setEnabled(true);
    deleteList_->setEnabled(true);
    addScrip_->setEnabled(true);
    // The refilled list has no current scrip yet; the row-change handler enables the button once
    // one is chosen.
    deleteScrip_->setEnabled(false);
}

// Returns false, with this window still showing, when frmMW refuses another watch. The snapshot is
// asked for last, and only if the counter shows scrips opened.
bool frmMwNavigatiion::openList(const QString& name, const QString& theme) {
    if (!frmMW::CheckMaximumWatches(name, theme)) {
        return false;
    }
    frmMW::CallMyWatch(lists::GetMyWatchUSymbols(name));
    Hide();
    if (lists::OpenedScripCount() > 0) {
        frmMW::PrepareGetsnapshot();
    }
    return true;
}

void frmMwNavigatiion::Command4_Click() {
    // Qt does not support exceptions passing out of a slot, so they end here as a message.
    try {
        ensureLoaded();
        const QListWidgetItem* item = lstWatchName_->currentItem();
        if (item == nullptr) {
            prompt::MsgBox(QStringLiteral("Select a Watch Name to open."), prompt::vbInformation,
                           QStringLiteral("Open Watch List"));
            return;
        }
        openList(item->text(), ThemeOfList(item->text()));
    } catch (const std::exception& e) {
        prompt::MsgBox(QStringLiteral("Command4_Click: ") + QString::fromUtf8(e.what()),
                       prompt::vbOKOnly);
    }
}

// Opens a list by name without touching the selection. The caller supplies the theme, so MW.INI is
// not read for it here.
void frmMwNavigatiion::myWorkSpace(const QString& watchName, const QString& themeName) {
    if (watchName.isEmpty() || themeName.isEmpty()) {
        prompt::MsgBox(QStringLiteral("Select a Watch Name to open."), prompt::vbInformation,
                       QStringLiteral("Open Watch List"));
        return;
    }
    openList(watchName, themeName);
}

void frmMwNavigatiion::rebuildMenu() {
    QStringList names;
    for (int i = 0; i < lstWatchName_->count(); ++i) {
        names << lstWatchName_->item(i)->text();
    }
    modules::MainWindow().RebuildWatchMenu(names);
}

// Makes the selected list the default. It first refuses while a default watch is open, or while an
// open watch matches an entry of the list, whichever row is selected; then MoveDefault moves the
// marker and the main window's menu is rebuilt with the new names.
void frmMwNavigatiion::Check1_Click() {
    if (guard_) {
        const QListWidgetItem* item = lstWatchName_->currentItem();
        const QString selected = item != nullptr ? item->text() : QString();
        // Puts the box back to unticked, since the user's click has already changed it by the time
        // the handler runs.
        const auto refuse = [this](const QString& text) {
            prompt::MsgBox(text, prompt::vbCritical, QStringLiteral("Default Watch"));
            guard_ = false;
            check1_->setChecked(false);
            guard_ = true;
        };
        if (frmMW::CurrentWatch() >= 0) {
            const QStringList open = OpenWatchNames();
            for (int i = 0; i < lstWatchName_->count(); ++i) {
                const QString entry = lstWatchName_->item(i)->text().trimmed();
                for (const QString& w : open) {
                    if (w.contains(QLatin1String("DEFAULT"), Qt::CaseInsensitive)) {
                        refuse(QStringLiteral("Close the Already opened Default Watch"));
                        return;
                    }
                    // The list name is looked for in the open watch's name in two ways: through
                    // ListNameOf, and as the fourth word between single spaces. section counts
                    // from 0, so "W X Y ABC" gives "ABC".
                    if (frmMW::ListNameOf(w + QStringLiteral(" - "))
                                .trimmed()
                                .compare(entry, Qt::CaseInsensitive) == 0 ||
                        w.section(QLatin1Char(' '), 3, 3)
                                .trimmed()
                                .compare(entry, Qt::CaseInsensitive) == 0) {
                        refuse(QStringLiteral("Close the ") + entry +
                               QStringLiteral(" Watch to Set Default"));
                        return;
                    }
                }
            }
        }
        if (selected.isEmpty()) {
            guard_ = false;
            check1_->setChecked(false);
            guard_ = true;
            prompt::MsgBox(QStringLiteral("Select watch Name to set Default"), prompt::vbOKOnly);
            return;
        }
        if (check1_->isChecked()) {
            guard_ = false;
            QStringList names;
            for (int i = 0; i < lstWatchName_->count(); ++i) {
                names << lstWatchName_->item(i)->text();
            }
            const int row = lstWatchName_->currentRow();
            // MoveDefault rewrites the names in place. They are copied back by index, so their
            // order and number must stay those of the rows.
            if (lists::MoveDefault(names, row)) {
                const QSignalBlocker quiet(lstWatchName_);
                for (int i = 0; i < names.size(); ++i) {
                    lstWatchName_->item(i)->setText(names[i]);
                }
                lstWatchName_->setCurrentRow(row);
            }
            // Takes the tick from the renamed row's text and raises guard_ again.
            lstWatchName_Click();
            check1_->setEnabled(false);
            guard_ = true;
        }
    }
    rebuildMenu();
}

void frmMwNavigatiion::cmdAdd_Click() {
    try {
        const QString name = text1_->text().trimmed();
        lstSymbol_->clear();
        for (int i = 0; i < lstWatchName_->count(); ++i) {
            // The marker is removed before comparing, so "ABC" is refused when "ABC(DEFAULT)"
            // exists.
            if (QString(lstWatchName_->item(i)->text()).remove(kDefault) == name) {
                prompt::MsgBox(QStringLiteral("Watch list already exists. Select different name."),
                               prompt::vbCritical, QStringLiteral("Add New Watchlist Error"));
                text1_->setFocus();
                text1_->selectAll();
                return;
            }
        }
        if (name.isEmpty()) {
            return;
        }
        lists::SaveWatchList(name);
        lstWatchName_->addItem(name);
        // Selecting the new row runs lstWatchName_Click, which empties lstSymbol_. The pending
        // picks are therefore added after this line; added before it, they would vanish from view.
        lstWatchName_->setCurrentRow(lstWatchName_->count() - 1);
        // Picks that were gathered but not yet saved go straight into the new list. picks_ is
        // emptied afterwards so that a later save does not write them again.
        if (!picks_.empty()) {
            addSymbolsToList(picks_);
            addScrip_->setEnabled(true);
            NotSaved = false;
            update_->setEnabled(false);
            lists::SaveWatchSymbols(picks_, name, AddMode);
            picks_.clear();
            prompt::MsgBox(QStringLiteral("List (") + name +
                               QStringLiteral(") created and initial scrips saved."),
                           prompt::vbInformation, QStringLiteral("List Created"));
        }
        rebuildMenu();
        // Emptying the box also disables the Add List button through its textChanged handler.
        text1_->clear();
    } catch (const std::exception& e) {
        prompt::MsgBox(QStringLiteral("ADD Watch: ") + QString::fromUtf8(e.what()),
                       prompt::vbOKOnly);
    }
}

int frmMwNavigatiion::maxScrips() const {
    return watch::Feed().MaxInstruments();
}

void frmMwNavigatiion::cmdClear_Click() {
    if (lstSymbol_->count() >= maxScrips()) {
        prompt::MsgBox(kOnly30, prompt::vbOKOnly);
        return;
    }
    const QListWidgetItem* item = lstWatchName_->currentItem();
    if (item == nullptr) {
        prompt::MsgBox(QStringLiteral("Please Select Watch Name "), prompt::vbOKOnly);
        return;
    }
    text1_->setText(item->text());
    // Tells cmdSave_Click that the picks belong to the selected list and not to a name typed in
    // the box.
    AddMode = true;
    // Picks still unsaved are kept, so several searches in a row add up to one save. Once saved,
    // the next search starts from an empty list.
    if (!NotSaved) {
        picks_.clear();
    }
    // The instrument search hands its picks back through its picked list (Insert All).
    modules::InstrumentCalls& instruments = modules::Instruments();
    if (instruments.PickForWatchList(NotSaved)) {
        if (const auto picked = instruments.TakePicked()) {
            std::vector<lists::Picked> picks;
            for (const modules::PickedInstrument& p : *picked) {
                picks.push_back({p.symbol, p.exchange, p.uniqueSymbol});
            }
            AddSymbol(picks);
        }
    }
}

// Takes a batch whole or not at all: with a limit of 30, 28 scrips listed and 3 picked, 31 is too
// many and none is added. The batch is counted before duplicates are dropped.
void frmMwNavigatiion::AddSymbol(const std::vector<lists::Picked>& picks) {
    update_->setEnabled(true);
    if (lstSymbol_->count() >= maxScrips() ||
        lstSymbol_->count() + static_cast<int>(picks.size()) > maxScrips()) {
        prompt::MsgBox(kOnly30, prompt::vbOKOnly);
        return;
    }
    // picks_ is what gets saved; lstSymbol_ only shows it.
    picks_.insert(picks_.end(), picks.begin(), picks.end());
    addSymbolsToList(picks);
    NotSaved = true;
}

void frmMwNavigatiion::addSymbolsToList(const std::vector<lists::Picked>& picks) {
    QString duplicates;
    for (const lists::Picked& p : picks) {
        if (p.symbol.isEmpty()) {
            continue;
        }
        // Symbol and exchange together identify a scrip, so "ABC/X" and "ABC/Y" can stand side by
        // side. Rows are added as the loop runs, so a repeat within the same batch is caught too.
        const QString t = p.symbol + QLatin1Char('/') + p.exchange;
        if (!lstSymbol_->findItems(t, Qt::MatchExactly).isEmpty()) {
            duplicates += QStringLiteral(" - ") + p.symbol;
        } else {
            lstSymbol_->addItem(t);
        }
    }
    if (!duplicates.isEmpty()) {
        prompt::MsgBox(
            QStringLiteral("These Symbols Already Exist in the Marketwatch  :") + duplicates,
            prompt::vbOKOnly);
    }
}

void frmMwNavigatiion::cmdSave_Click() {
    // The row and the target name are read first because fillLists deletes the items and loses the
    // selection.
    const int row = lstWatchName_->currentRow();
    const QListWidgetItem* item = lstWatchName_->currentItem();
    // The name comes from the row, since the box cuts it to 10 characters: "ABCDE(DEFAULT)" would
    // become "ABCDE(DEFA".
    const QString target = AddMode && item != nullptr ? item->text() : text1_->text().trimmed();
    lists::SaveWatchSymbols(picks_, target, AddMode);
    picks_.clear();
    fillLists();
    update_->setEnabled(false);
    text1_->clear();
    AddMode = false;
    lstWatchName_->setCurrentRow(row);
    // Called directly as well, because setCurrentRow reports nothing when no row was selected
    // before the save.
    lstWatchName_Click();
    NotSaved = false;
}

void frmMwNavigatiion::Command1_Click() {
    const QListWidgetItem* list = lstWatchName_->currentItem();
    QListWidgetItem* scrip = lstSymbol_->currentItem();
    if (list == nullptr || scrip == nullptr) {
        return;
    }
    if (prompt::MsgBox(QStringLiteral("Are you sure you want to delete scrip '") + scrip->text() +
                           QStringLiteral("'?"),
                       prompt::vbQuestion | prompt::vbYesNo,
                       QStringLiteral("Delete Scrip?")) != prompt::vbYes) {
        return;
    }
    // The row goes only after RemoveScrip reports success, so the display does not run ahead of
    // the stored list.
    if (lists::RemoveScrip(list->text(), scrip->text())) {
        const int row = lstSymbol_->row(scrip);
        // takeItem hands the item to the caller, who has to delete it.
        delete lstSymbol_->takeItem(row);
        lstSymbol_->setFocus();
        // Selects the scrip that moved up, or the new last one: after removing row 4 of five,
        // min(4, 3) gives 3. An emptied list gives -1, no selection.
        lstSymbol_->setCurrentRow(std::min(row, lstSymbol_->count() - 1));
    }
    update_->setEnabled(true);
}

// Decides whether a list's file may be removed from disk. The name must be 1 to 10 capitals or
// digits with an optional default marker, so "MW.INI", which lies in the same folder, fails on its
// dot, as does a name with a path separator.
bool frmMwNavigatiion::MayDeleteListFile(const QString& folder, const QString& name) {
    static const QRegularExpression plain(QStringLiteral("^[A-Z0-9]{1,10}(\\(DEFAULT\\))?$"));
    if (!plain.match(name).hasMatch()) {
        return false;
    }
    const QFileInfo file(QDir(folder).filePath(name));
    // Links are refused, and both folders are resolved to their real paths before comparing, so
    // the file has to lie directly in the given folder.
    return file.exists() && file.isFile() && !file.isSymLink() &&
           file.absoluteDir().canonicalPath() == QDir(folder).canonicalPath();
}

void frmMwNavigatiion::cmdelete_Click() {
    const QListWidgetItem* item = lstWatchName_->currentItem();
    if (item == nullptr) {
        if (lstWatchName_->count() > 0) {
            prompt::MsgBox(QStringLiteral("Select a Watch List name to Delete."),
                           prompt::vbInformation, QStringLiteral("Delete Watch List"));
        }
        return;
    }
    const QString name = item->text();
    if (name.contains(kDefault)) {
        prompt::MsgBox(QStringLiteral("Default watch list can't be deleted."), prompt::vbCritical,
                       QStringLiteral("Default Watch"));
        return;
    }
    if (frmMW::CurrentWatch() >= 0) {
        for (QString w : OpenWatchNames()) {
            // Only a first sieve: "ABCD" also contains "ABC". The full comparison below tells them
            // apart, so an open "ABCD" does not block deleting "ABC".
            if (!w.contains(name, Qt::CaseInsensitive)) {
                continue;
            }
            w.remove(kDefault, Qt::CaseInsensitive);
            if (frmMW::ListNameOf(w + QStringLiteral(" - "))
                    .trimmed()
                    .compare(name, Qt::CaseInsensitive) == 0) {
                prompt::MsgBox(QStringLiteral("Close the ") + name +
                                   QStringLiteral(" Watch to Delete from List"),
                               prompt::vbCritical, QStringLiteral("Deleting Market Watch"));
                return;
            }
        }
    }
    if (prompt::MsgBox(QStringLiteral("Are you sure to delete ") + name + QLatin1Char('?'),
                       prompt::vbQuestion | prompt::vbYesNo,
                       QStringLiteral("Delete Watch List")) != prompt::vbYes) {
        return;
    }
    // The stored entry goes first, then the file, the menu items and the row. Declining the
    // question above leaves all four untouched.
    lists::RemoveWatch(name);
    const QString folder = QFileInfo(session::ConfigFilePath(QStringLiteral("MW.INI"))).path();
    if (MayDeleteListFile(folder, name)) {
        QFile::remove(QDir(folder).filePath(name));
    }
    modules::MainWindow().HideWatchMenuItems(name);
    delete lstWatchName_->takeItem(lstWatchName_->row(item));
    lstWatchName_->setCurrentRow(lstWatchName_->count() - 1);
    // Needed when the row above was already current, or the list is now empty, since no row change
    // is reported then.
    lstWatchName_Click();
}

void frmMwNavigatiion::cmdClose_Click() {
    // Without pending picks the question is skipped. A Yes saves before hiding, while the selected
    // row still names the target.
    if (NotSaved && prompt::MsgBox(QStringLiteral("Do you want to save the changes before exit?"),
                                   prompt::vbQuestion | prompt::vbYesNo,
                                   QStringLiteral("Save Changes?")) == prompt::vbYes) {
        cmdSave_Click();
    }
    Hide();
}

void frmMwNavigatiion::QueryUnload(bool& cancel, forms::UnloadMode /*mode*/) {
    // At log-off it goes with the session: the next user opens it afresh, with his own lists
    // and nothing the last one typed or chose.
    const mdlMainGenericCode::MainState& main = mdlMainGenericCode::State();
    if (!main.Closing && !main.AllFormsUnloaded) {
        // Cancelling keeps the window object and its state; hiding it is all the user sees of the
        // close.
        cancel = true;
        Hide();
    }
}

void frmMwNavigatiion::KeyDown(int16_t& keyCode, int16_t /*shift*/) {
    if (keyCode == forms::vbKeyEscape) {
        // A key code of zero marks the key as used, so it goes no further. This way out hides the
        // window without the save question.
        keyCode = 0;
        Hide();
    }
}

bool frmMwNavigatiion::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress) {
        return VbForm::eventFilter(watched, event);
    }
    auto* key = static_cast<QKeyEvent*>(event);
    if (watched == text1_) {
        const QString t = key->text().toUpper();
        // Enter moves to the Add List button without pressing it, so a second key press is needed
        // to create the list.
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            if (addList_->isEnabled()) {
                addList_->setFocus();
            }
            return true;
        }
        // These keys go on to the line edit for its normal handling.
        if (key->key() == Qt::Key_Backspace || key->key() == Qt::Key_Left ||
            key->key() == Qt::Key_Right || key->key() == Qt::Key_Tab) {
            return false;
        }
        if (t.size() == 1 && ((t[0] >= u'A' && t[0] <= u'Z') || (t[0] >= u'0' && t[0] <= u'9'))) {
            // The capital is inserted here and the event swallowed below; passed on, "a" would be
            // typed a second time in lower case. Ctrl+V yields no letter or digit and is dropped
            // with the rest.
            text1_->insert(t);
        }
        return true;  // every other key is dropped
    }
    if (watched == lstWatchName_) {
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            Command4_Click();
            return true;
        }
        if (key->key() == Qt::Key_Delete) {
            cmdelete_Click();
            return true;
        }
        if (key->key() == Qt::Key_Insert) {
            text1_->setFocus();
            return true;
        }
    }
    if (watched == lstSymbol_) {
        // The key works even while the button is greyed, so Command1_Click checks for itself that
        // a scrip is selected. The same holds for Insert and cmdClear_Click, which asks for a list
        // first.
        if (key->key() == Qt::Key_Delete) {
            Command1_Click();
            return true;
        }
        if (key->key() == Qt::Key_Insert) {
            cmdClear_Click();
            return true;
        }
    }
    return VbForm::eventFilter(watched, event);
}
