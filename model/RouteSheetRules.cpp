#include "model/RouteSheetRules.h"

#include "zemras/errors.h"

namespace zemras::route {

void GiveWordDefaults(RouteDocument& document) {
    std::string& pipe = document.defaults[static_cast<std::size_t>(Index(RouteColumn::Pipe))];
    if (IsEmptyCell(pipe)) pipe = kPlasticWord;
    std::string& wells = document.defaults[static_cast<std::size_t>(Index(RouteColumn::Wells))];
    if (IsEmptyCell(wells)) wells = kNoWord;
}

std::string ShownMessage(const std::string& message) { return message.empty() ? message : ErrorBoxText(message); }

std::string ShortfallText(int missing, int sections) {
    return "не рассчитано участков: " + std::to_string(missing) + " из " + std::to_string(sections);
}

std::string CountedText(int counted, int sections) {
    return "рассчитано участков: " + std::to_string(counted) + " из " + std::to_string(sections);
}

std::array<std::string, kBillColumnCount> ShownTotals(const BillTotals& totals, const std::string& shortfall) {
    std::array<std::string, kBillColumnCount> texts = TotalsTexts(totals);
    if (shortfall.empty()) return texts;
    for (int k = 0; k < kBillColumnCount; ++k) {
        std::string& text = texts[static_cast<std::size_t>(k)];
        if (k == kBillNumber) continue;
        if (k == kShortfallColumn) text = shortfall;
        else if (!text.empty()) text = "—";
    }
    return texts;
}

}  // namespace zemras::route
