#pragma once
// The symbol, time, price-step and file routines of the main module.

#include <QString>

#include <cstdint>

namespace mdlMain {

QString DispexchTime(int32_t time);
QString GetLeadingLetters(const QString& text);
QString GetInstrumentTypeFromSymbol(const QString& contract, const QString& second);
bool HasSeriesSuffix(const QString& symbol);
bool IsValidSeriesSuffix(const QString& symbol);
QString StripSeriesSuffix(const QString& symbol);
QString GetSeriesFromSymbol(const QString& symbol);
// The value on the step's grid: unchanged when it is on it, else the grid point below (or
// above when rounding up). Computed in 1/10000, so prices typed on the grid stay.
double RoundToStep(double value, double step, bool roundUp);
bool IsFileAlreadyOpen(const QString& path);
// 1 when "TickerMode" of [TradeTicker] in themes.ini of the configuration folder is a number
// above 0, else 0.
int32_t GetTickerMode();

}  // namespace mdlMain
