#pragma once

#include <vector>

#include "pelk/setup/line_reader.h"

namespace linereader {

class LineReader final : public IclsLineReader {
public:
    int32_t ScripFilesRead(const QString& m_FileName, const QString& param) override;
    int32_t ScripTextRead(const QByteArray& text, const QString& param) override;
    void MasterInvestorFileRead(const QString& m_FileName) override;
    void MasterInvestorTextRead(const QByteArray& text) override;
    void setvalue() override { total_ = 0; }

    QStringList GetInvestorID() override;
    QString GetUniqueName(const QString& lInvId) override;
    QString GetOfficeID() override;
    QString GetNseEqID() override;
    QString GetNseFOID() override;
    QString GetBseEqID() override;

    QStringList GetAllSymbols() override;
    QStringList GroupColumn(const QString& group, int column) override;
    QStringList GetOnlyStocks() override { return byProduct(5); }
    QStringList GetOnlyIndex() override { return byProduct(7); }

    int32_t GETPRODUCT_TYPE(const QString& UNIQ_ID) override;
    QString GETUNIQID(const QString& lSymbol, const QString& lexchange1,
                      const QString& lproduct) override;
    int32_t GetExchgLotSize(const QString& lSymbol, const QString& lExchg,
                            const QString& lProd) override;
    int32_t GetExchgTickSize(const QString& lSymbol, const QString& lExchg,
                             const QString& lProd) override;

    QString GetUniqueSymbol(const QString& lSymbol) override;
    QString GetExchangeSymbol(const QString& lSymbol) override;
    int32_t GetSymbolPosition(const QString& lSymbol) override;
    QString GetExchange(const QString& lSymbol) override;
    int32_t GetLotSize(const QString& lSymbol) override;
    int32_t GetTickSize(const QString& lSymbol) override;
    int32_t GetStrikePrice(const QString& lSymbol) override;
    QString GetCIFCode(const QString& lSymbol) override;
    int32_t GetProduct(const QString& lSymbol) override;
    QString GetExghSymbol(const QString& luniqid) override;
    QString GetExchangeID(const QString& luniqid) override;
    QString GetSeries(const QString& luniqid) override;

    int16_t row() const { return row_; }
    int32_t total() const { return total_; }

private:
    QStringList byProduct(int32_t product);
    int lastRowBySymbol(const QString& symbol);
    int firstRowByUnique(const QString& unique);
    int32_t groupValue(const QString& symbol, const QString& exchange, const QString& product,
                       bool lot);

    int16_t row_ = 0;
    int32_t total_ = 0;
};

}  // namespace linereader
