#pragma once
// What the order ticket needs of its neighbours, one interface so that tests record the calls and
// the program binds the real services: the bus, the session date and the F&O product flag of
// SettingStore, an instrument's open price from ScripMaster, the order preview dialog and the
// log.

#include <QString>

#include <cstdint>

namespace entry {

// What the preview dialog is shown with (labels of the confirmation dialog).
struct PreviewFields {
    QString Symbol;
    QString Price;
    QString Quantity;
    QString OrderValue;
    QString DisclosedQty;
    QString ClientCode;
    QString OrderType;
    QString TimeInForce;
    // The board entry roads leave out the order-type and disclosed-quantity lines.
    bool HideOrderTypeAndDisclosed = false;
};

class EntryServices {
public:
    virtual ~EntryServices() = default;
    // SendMsg with the code as topic and key; 0 when a subscriber took the record.
    virtual int32_t Send(int32_t sender, const char* code, const void* data, int32_t length) = 0;
    // GetSYP_Date: yyyymmdd, 0 when unknown.
    virtual int32_t SessionDate() = 0;
    // GetFNOProductEnable returned 1.
    virtual bool FnoProductEnabled() = 0;
    // Getstkopenprice of a token, in 1/10000.
    virtual int32_t OpenPrice(const QString& token) = 0;
    // The modal confirmation: true for Send. A missing dialog counts as Cancel.
    virtual bool Preview(const PreviewFields& fields) = 0;
    virtual void Log(const QString& text) = 0;
    // A line of the message window's messages tab.
    virtual void Message(const QString& text) = 0;
};

EntryServices& Services();
// Tests install their own; null restores the program's. Returns the one replaced.
EntryServices* InstallServices(EntryServices* services);

// A re-authentication left open is hidden (a key typed in a ticket, or its closing, ends it).
void HideAuthentication();

}  // namespace entry
