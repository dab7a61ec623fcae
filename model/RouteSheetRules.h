// What a route sheet shows, in the window and on the page alike: the words
// a route's pipe and wells defaults start with, a message as the user
// reads it, and the Итого row while sections are missing.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "model/BillRounding.h"
#include "model/PasteBlock.h"
#include "model/RouteBill.h"
#include "model/RouteDocument.h"

namespace zemras::route {

// A new route and a route read from a file show one of the two pipe
// families and the wells option ticked or not: a sheet has no "not given"
// for them. Empty pipe and wells defaults become "пластик" and "нет".
void GiveWordDefaults(RouteDocument& document);

// A cell's or a section's message as the user reads it: with the error
// box's period; no message stays empty.
std::string ShownMessage(const std::string& message);

// The Итого row's column that tells how many sections are missing.
inline constexpr int kShortfallColumn = kBillStartDepth;
// "не рассчитано участков: 2 из 10"
std::string ShortfallText(int missing, int sections);
// While a long route is counted: "рассчитано участков: 4000 из 10000".
std::string CountedText(int counted, int sections);

// The status bar's words for a route's text columns: "Текстовый столбец
// «Примечание»: хранится в трассе, в ведомость не входит".
std::string TextColumnsNotice(const std::vector<std::string>& names);
// In a text column (column counted as the pickets table counts them), the
// status bar's words for that column; in a route column, none.
std::string TextColumnNotice(const RouteDocument& document, int column);
// What a paste's header brought that is no route column: the text columns
// it added and the captions it left out ("Столбец «Глубна» не вставлен:
// похоже на «Глубина»"), joined by "; "; empty when nothing.
std::string PasteNotice(const PastedBlock& pasted);

// The Итого row: the sums; with a shortfall text given, no sum ("—" under
// each) and the text in its column.
std::array<std::string, kBillColumnCount> ShownTotals(const BillTotals& totals, const std::string& shortfall);

}  // namespace zemras::route
