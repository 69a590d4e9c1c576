#pragma once
// The configuration window ("Configure Pelk WorkStaion"): the server address and ports, the
// multicast address, the web server, the master-download account and the installation folder;
// "&Configure" writes them with the workstation's fixed limits into the machine-wide keys,
// "&Make" records the registration of the program's libraries. Loading it imports the
// installation's registry file when the link key holds no server address.

#include <QString>

#include <array>
#include <cstddef>
#include <memory>

#include "core/forms/VbForm.h"

class QCheckBox;
class QGroupBox;
class QLineEdit;

namespace setup {
class System;
}

class frmConfigWizard : public forms::VbForm {
    Q_OBJECT
public:
    frmConfigWizard();
    ~frmConfigWizard() override;

    // The text boxes ("edtIPadd" ...): the registry frame's, the download frame's, the KVO's.
    enum class Box {
        IPadd,
        ConvPort,
        Bcast,
        UserName,
        MCaddr,
        URL,
        Path,
        Npers,
        WebIP,
        WebPort,
        Password,
        LocPath,
        SevName,
        ApiVer,
        FilePath,
        MaxBuff,
        MaxMws,
        MaxStocks,
        Notify,
        PollTime,
        ServID,
        SenId,
        Count
    };

    // The window's two registry routines (machine-wide, string values). A value the user has
    // no right to write is silently missing; a missing key or value reads empty.
    static void SaveString(const QString& key, const QString& name, const QString& text);
    static QString GetString(const QString& key, const QString& name);

    void Command1_Click();  // &Configure
    void Command2_Click();  // &Make
    void Command3_Click();  // Browse
    void Command4_Click();  // Cl&ose
    void edtSevName_LostFocus();

    QLineEdit& box(Box which) const;
    QCheckBox& edtInternet() const { return *internet_; }
    const QString& supportFolder() const { return support_; }

protected:
    void Load() override;
    void KeyPress(int16_t& keyAscii) override;
    void Unload(bool& cancel) override;

private:
    QLineEdit* addBox(QWidget* frame, Box which, const char* caption, int labelX, int boxX, int top,
                      int width = 1695);
    void filter(QLineEdit* box, int16_t& key, bool dot, int limit, bool anyWhenSelected);
    // Where the workspace's room is lower than the window, the lower two frames stand beside
    // the first one and its buttons.
    void fitToRoom();
    // The server name's format: a malformed one is reported and the keyboard put back in it.
    void CheckServerName();

    std::array<QLineEdit*, static_cast<size_t>(Box::Count)> boxes_{};
    QCheckBox* internet_ = nullptr;
    QGroupBox* registry_ = nullptr;
    QGroupBox* download_ = nullptr;
    QGroupBox* kvo_ = nullptr;
    QString support_;
    std::unique_ptr<setup::System> system_;
};

// Opens the configuration window modeless and brings it to the front.
namespace workspace {
void OpenConfigWindow();
}
