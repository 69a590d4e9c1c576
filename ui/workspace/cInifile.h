#pragma once
// The INI cursor of the program: bound to one file, the caller sets Section and Key right
// before each access and reads or writes Value. The three shared cursors sit on the files the
// main module opens (MW.INI, themes.ini, Settings.ini of the configuration folder).

#include <QString>
#include <QStringList>

#include <cstdint>

class QWidget;

namespace workspace {

class cInifile {
public:
    QString Path;
    QString Section;
    QString Key;
    QString Default;

    // The value of Key in Section, or Default; at most 254 characters.
    QString Value() const;
    // NUL characters are dropped; LastReturnCode tells how it went.
    void setValue(const QString& text);
    bool Success() const { return lastReturnCode_ != 0; }
    int32_t LastReturnCode() const { return lastReturnCode_; }

    // The key names of Section (or the section names), each followed by one NUL; cut at 4096.
    QString INISection() const;
    QString Sections() const;
    void DeleteKey();
    void DeleteSection();
    // Names in file order; the list counts from 1 (element 0 of the list is the first name).
    void EnumerateCurrentSection(QStringList& keys, int32_t& count) const;
    void EnumerateAllSections(QStringList& sections, int32_t& count) const;

    static int32_t CLngDefault(const QString& text, int32_t fallback);

    // Window placement keys in Section ("Maximised", "Left", "Top", "Width", "Height", twips).
    void SaveFormPosition(QWidget& window);
    void LoadFormPosition(QWidget& window, int32_t minWidth, int32_t minHeight);

private:
    int32_t lastReturnCode_ = 0;
};

// The shared cursors; each call points its Path at the main module's file again.
cInifile& iniMW();
cInifile& iniThemes();
cInifile& iniSettings();

}  // namespace workspace
