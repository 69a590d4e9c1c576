#pragma once
// The setup program's window: the trading server's address and port, the local address the
// broadcast receiver binds to (typed, or chosen from the machine's adapters), the log switch,
// and the commands that save them and record the libraries' registrations.

#include <QMap>

#include <memory>

#include "core/forms/VbForm.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;

namespace setup {
class System;
}

class frmConfig : public forms::VbForm {
    Q_OBJECT
public:
    frmConfig();
    ~frmConfig() override;

    void SaveRegSettings();  // "&Configure"
    void RegisterFiles();    // "&Register PELK Dll(s)"
    void cmdBrows_Click();
    void cmbIPToBind_Click(const QString& address);
    void Command4_Click();

    QLineEdit& edtIPadd() const { return *ip_; }
    QLineEdit& edtConvPort() const { return *port_; }
    QLineEdit& txtIPToBind() const { return *bind_; }
    QComboBox& cmbIPToBind() const { return *adapters_; }
    QCheckBox& chkLog() const { return *log_; }
    QLabel& lblAdpterInfo() const { return *info_; }
    // Whether the window could be created (the support folder on the search path).
    bool created() const { return created_; }

protected:
    void Load() override;
    void KeyPress(int16_t& keyAscii) override;

private:
    void resetInfo();

    QLineEdit* ip_ = nullptr;
    QLineEdit* port_ = nullptr;
    QLineEdit* bind_ = nullptr;
    QLineEdit* bcast_ = nullptr;
    QLineEdit* mcAddress_ = nullptr;
    QComboBox* adapters_ = nullptr;
    QCheckBox* log_ = nullptr;
    QLabel* info_ = nullptr;
    QMap<QString, QString> lookup_;
    std::unique_ptr<setup::System> system_;
    QString support_;
    bool created_ = false;
};
