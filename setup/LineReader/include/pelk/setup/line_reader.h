#pragma once
// The master-list reader ("LineReader.clsLineReader"): "|"-separated equity and derivatives
// master lists and an investor list read into tables shared by the objects of one thread, with
// lookups by symbol and unique symbol. A failing read or lookup raises the runtime's error
// (err::VbError: 9 a short line, 13 a number field that is no number, 6 beyond 32,767 rows,
// 53 a missing file); what was stored before it stays.

#include <QString>
#include <QStringList>

#include <cstdint>

namespace linereader {

class IclsLineReader {
public:
    virtual ~IclsLineReader() = default;

    virtual int32_t ScripFilesRead(const QString& m_FileName, const QString& param) = 0;
    // The same on a text already read (the fuzz target and tests).
    virtual int32_t ScripTextRead(const QByteArray& text, const QString& param) = 0;
    virtual void MasterInvestorFileRead(const QString& m_FileName) = 0;
    virtual void MasterInvestorTextRead(const QByteArray& text) = 0;
    virtual void setvalue() = 0;

    virtual QStringList GetInvestorID() = 0;
    virtual QString GetUniqueName(const QString& lInvId) = 0;
    virtual QString GetOfficeID() = 0;
    virtual QString GetNseEqID() = 0;
    virtual QString GetNseFOID() = 0;
    virtual QString GetBseEqID() = 0;

    virtual QStringList GetAllSymbols() = 0;
    // Group "EQBSE", "EQNSE", "DRBSE", "DRNSE" or "OPNSE"; column 0 symbols, 1 unique
    // symbols, 2 trading symbols (GetAllSymbolsEQBSE, GetAllUnqSymbolsEQBSE, ...).
    virtual QStringList GroupColumn(const QString& group, int column) = 0;
    QStringList GetAllSymbolsEQBSE() { return GroupColumn(QStringLiteral("EQBSE"), 0); }
    QStringList GetAllUnqSymbolsEQBSE() { return GroupColumn(QStringLiteral("EQBSE"), 1); }
    QStringList GetAllTrdSymbolsEQBSE() { return GroupColumn(QStringLiteral("EQBSE"), 2); }
    QStringList GetAllSymbolsEQNSE() { return GroupColumn(QStringLiteral("EQNSE"), 0); }
    QStringList GetAllUnqSymbolsEQNSE() { return GroupColumn(QStringLiteral("EQNSE"), 1); }
    QStringList GetAllTrdSymbolsEQNSE() { return GroupColumn(QStringLiteral("EQNSE"), 2); }
    QStringList GetAllSymbolsDRBSE() { return GroupColumn(QStringLiteral("DRBSE"), 0); }
    QStringList GetAllUnqSymbolsDRBSE() { return GroupColumn(QStringLiteral("DRBSE"), 1); }
    QStringList GetAllTrdSymbolsDRBSE() { return GroupColumn(QStringLiteral("DRBSE"), 2); }
    QStringList GetAllSymbolsDRNSE() { return GroupColumn(QStringLiteral("DRNSE"), 0); }
    QStringList GetAllUnqSymbolsDRNSE() { return GroupColumn(QStringLiteral("DRNSE"), 1); }
    QStringList GetAllTrdSymbolsDRNSE() { return GroupColumn(QStringLiteral("DRNSE"), 2); }
    QStringList GetAllSymbolsOPNSE() { return GroupColumn(QStringLiteral("OPNSE"), 0); }
    QStringList GetAllUnqSymbolsOPNSE() { return GroupColumn(QStringLiteral("OPNSE"), 1); }
    QStringList GetAllTrdSymbolsOPNSE() { return GroupColumn(QStringLiteral("OPNSE"), 2); }
    virtual QStringList GetOnlyStocks() = 0;
    virtual QStringList GetOnlyIndex() = 0;

    virtual int32_t GETPRODUCT_TYPE(const QString& UNIQ_ID) = 0;
    virtual QString GETUNIQID(const QString& lSymbol, const QString& lexchange1,
                              const QString& lproduct) = 0;
    virtual int32_t GetExchgLotSize(const QString& lSymbol, const QString& lExchg,
                                    const QString& lProd) = 0;
    virtual int32_t GetExchgTickSize(const QString& lSymbol, const QString& lExchg,
                                     const QString& lProd) = 0;

    virtual QString GetUniqueSymbol(const QString& lSymbol) = 0;
    virtual QString GetExchangeSymbol(const QString& lSymbol) = 0;
    virtual int32_t GetSymbolPosition(const QString& lSymbol) = 0;
    virtual QString GetExchange(const QString& lSymbol) = 0;
    virtual int32_t GetLotSize(const QString& lSymbol) = 0;
    virtual int32_t GetTickSize(const QString& lSymbol) = 0;
    virtual int32_t GetStrikePrice(const QString& lSymbol) = 0;
    virtual QString GetCIFCode(const QString& lSymbol) = 0;
    virtual int32_t GetProduct(const QString& lSymbol) = 0;
    virtual QString GetExghSymbol(const QString& luniqid) = 0;
    virtual QString GetExchangeID(const QString& luniqid) = 0;
    virtual QString GetSeries(const QString& luniqid) = 0;
};

using CreateclsLineReaderFn = IclsLineReader*();
inline constexpr const char* kFactory = "CreateclsLineReader";

}  // namespace linereader
