#pragma once
// The proxy window ("Proxy Information"): no proxy, the browser's proxy, or an address and port
// entered by hand, kept in the proxy settings file.

#include <QStringList>

#include "core/forms/VbForm.h"

class QGroupBox;
class QLineEdit;
class QRadioButton;

class frmProxySetting : public forms::VbForm {
    Q_OBJECT
public:
    frmProxySetting();

    void Command_Click();   // "Save Settings"
    void Command1_Click();  // "Cancel"
    void ChooseOption(const QString& mode);

    QRadioButton& option(const QString& mode) const;
    QLineEdit& edtIP(int n) const { return *ip_[n - 1]; }
    QLineEdit& edtProxyPort() const { return *port_; }
    QGroupBox& frmSettings() const { return *settings_; }
    // Set once the file is written (the program then ends).
    bool saved() const { return saved_; }

protected:
    void Load() override;

private:
    void DisableControls(bool on);
    void fillManual();
    void clearBoxes();

    QRadioButton* ie_ = nullptr;
    QRadioButton* manual_ = nullptr;
    QRadioButton* none_ = nullptr;
    QGroupBox* settings_ = nullptr;
    QLineEdit* ip_[4] = {};
    QLineEdit* port_ = nullptr;
    QString path_;
    QStringList readParts_;
    QString readPort_;
    bool saved_ = false;
    bool loading_ = false;
};
