#pragma once
// The watch-list window: lists of MW.INI with their scrips; create, open, edit and delete lists
// and choose the default one. Loaded once and kept (closing hides it); its list of names is the
// program's list of watch lists.

#include <QString>
#include <QStringList>

#include <vector>

#include "core/forms/VbForm.h"
#include "watch/WatchListStore.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;

class frmMwNavigatiion : public forms::VbForm {
    Q_OBJECT
public:
    frmMwNavigatiion();

    bool AddMode = false;
    bool NotSaved = false;

    QListWidget* lstWatchName() const { return lstWatchName_; }
    QListWidget* lstSymbol() const { return lstSymbol_; }
    QLineEdit* Text1() const { return text1_; }
    QCheckBox* Check1() const { return check1_; }
    QComboBox* lstTheme() const { return lstTheme_; }

    // Open List: the selected list in a new watch.
    Q_INVOKABLE void Command4_Click();
    // Picks of the instrument search (its double-click) into the scrip list.
    void AddSymbol(const std::vector<watch::lists::Picked>& picks);
    void Check1_Click();
    void cmdAdd_Click();
    void cmdClear_Click();  // Add Scrip
    void cmdSave_Click();   // Update List
    void Command1_Click();  // Delete Scrip
    void cmdelete_Click();  // Delete List
    void cmdClose_Click();
    void myWorkSpace(const QString& watchName, const QString& themeName);
    // The selection handler.
    void lstWatchName_Click();

    // Whether Delete List may remove the configuration file of that name: a plain list name
    // (1 to 10 of A-Z and 0-9, optionally "(DEFAULT)") naming a regular file directly in the
    // folder.
    static bool MayDeleteListFile(const QString& folder, const QString& name);

protected:
    void Load() override;
    void Activate() override;
    void QueryUnload(bool& cancel, forms::UnloadMode mode) override;
    void KeyDown(int16_t& keyCode, int16_t shift) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fillLists();
    bool openList(const QString& name, const QString& theme);
    void rebuildMenu();
    void addSymbolsToList(const std::vector<watch::lists::Picked>& picks);
    int maxScrips() const;

    QListWidget* lstWatchName_ = nullptr;
    QListWidget* lstSymbol_ = nullptr;
    QLineEdit* text1_ = nullptr;
    QCheckBox* check1_ = nullptr;
    QComboBox* lstTheme_ = nullptr;
    QPushButton* open_ = nullptr;
    QPushButton* close_ = nullptr;
    QPushButton* deleteScrip_ = nullptr;
    QPushButton* addScrip_ = nullptr;
    QPushButton* deleteList_ = nullptr;
    QPushButton* update_ = nullptr;
    QPushButton* addList_ = nullptr;
    bool guard_ = false;
    std::vector<watch::lists::Picked> picks_;
};
