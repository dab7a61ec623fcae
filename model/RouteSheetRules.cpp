/*
 * Puts what a route sheet shows into words: defaults, error messages, notices for the status bar
 * and the Итого row. The functions keep no state; apart from GiveWordDefaults, which fills the
 * document it is given, they build new texts from their arguments. ShownTotals takes a text such
 * as ShortfallText makes, and an empty one means that no section is missing.
 */
#include "model/RouteSheetRules.h"

#include "model/QuotedText.h"
#include "zemras/errors.h"

namespace zemras::route {

// Fills only empty cells, so a word already in the document stays and a second call changes
// nothing.
void GiveWordDefaults(RouteDocument& document) {
    std::string& pipe = document.defaults[static_cast<std::size_t>(Index(RouteColumn::Pipe))];
    if (IsEmptyCell(pipe)) pipe = kPlasticWord;
    std::string& wells = document.defaults[static_cast<std::size_t>(Index(RouteColumn::Wells))];
    if (IsEmptyCell(wells)) wells = kNoWord;
}

std::string ShownMessage(const std::string& message) { return message.empty() ? message : ErrorBoxText(message); }

std::string TextColumnsNotice(const std::vector<std::string>& names) {
    std::string quoted;
    for (const std::string& name : names) quoted += (quoted.empty() ? "" : ", ") + Quoted(name);
    return names.size() == 1 ? "Текстовый столбец " + quoted + ": хранится в трассе, в ведомость не входит"
                             : "Текстовые столбцы " + quoted + ": хранятся в трассе, в ведомость не входят";
}

std::string TextColumnNotice(const RouteDocument& document, int column) {
    if (column < kRouteColumnCount || column >= document.columnCount()) return {};
    return TextColumnsNotice({document.columnName(column)});
}

// Added text columns come first, then one clause for each refused caption. ReadCaption is run
// again on a refused caption to name the route column it resembles.
std::string PasteNotice(const PastedBlock& pasted) {
    std::string notice = pasted.newTextColumns.empty() ? std::string() : TextColumnsNotice(pasted.newTextColumns);
    for (const std::string& caption : pasted.refused) {
        notice += (notice.empty() ? "" : "; ") + ("Столбец " + Quoted(caption) + " не вставлен: похоже на «" +
                                                  RouteColumnName(ReadCaption(caption).column) + "»");
    }
    return notice;
}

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
        // The number column keeps its text in either case.
        if (k == kBillNumber) continue;
        // The shortfall replaces whatever stood in its column, even nothing; elsewhere a column
        // without a sum stays blank and gets no dash.
        if (k == kShortfallColumn) text = shortfall;
        else if (!text.empty()) text = "—";
    }
    return texts;
}

}  // namespace zemras::route
