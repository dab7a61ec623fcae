// The tools of the route benchmark (bench/route/run):
//
//   route_bench generate N ROUTE.csv   a route of N sections, always the same
//   route_bench core ROUTE.csv         seconds of the core alone over its
//                                      sections: the sections with their
//                                      texts, and the trench calculations only
//   route_bench xlsx BILL.csv OUT.xlsx seconds of libxlsxwriter writing the
//                                      cells of a bill alone, as the program
//                                      writes them
//   route_bench sheets ROUTE.csv       the PDF bill's pages, table parts,
//                                      texts and lines, as the program lays
//                                      them out
#include <xlsxwriter.h>

#include <chrono>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <tuple>
#include <variant>
#include <vector>

#include "model/RouteBill.h"
#include "io/RouteIo.h"
#include "model/RouteFile.h"
#include "model/sheets/BillSheets.h"
#include "zemras/route.h"

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point since) { return std::chrono::duration<double>(Clock::now() - since).count(); }

// Chainages 10 to 99,9 m apart with a decimal, depths from 1,2 to 3,5 m,
// and now and then a row's own width, slope, pipe or wells.
int Generate(long sections, const char* path) {
    std::ofstream out(path, std::ios::binary);
    out << "ПК;Глубина;Ширина по дну;Откос;Трубы;Колодцы\r\n";
    unsigned long long state = 20261222;
    auto next = [&state] {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<unsigned>(state >> 33);
    };
    long decimetres = 0;
    for (long k = 0; k <= sections; ++k) {
        const long hundreds = decimetres / 1000, rest = decimetres % 1000;
        out << "ПК" << hundreds << '+' << rest / 100 << (rest / 10) % 10 << ',' << rest % 10 << ';';
        const unsigned depth = 120 + next() % 231;
        out << depth / 100 << ',' << (depth / 10) % 10 << depth % 10 << ';';
        out << (k % 10 == 3 ? "1,2" : "") << ';' << (k % 10 == 7 ? "0,67" : "") << ';';
        out << (k % 7 == 0 ? "сталь" : "") << ';' << (k % 5 == 0 ? "да" : "") << "\r\n";
        decimetres += 100 + static_cast<long>(next() % 900);
    }
    return out ? 0 : 1;
}

// The route with the defaults bench/route/run gives the program.
zemras::route::RouteDocument BenchRoute(const char* path) {
    zemras::route::RouteDocument document = zemras::route::ReadRoute(QString::fromLocal8Bit(path));
    document.defaults[zemras::route::Index(zemras::route::RouteColumn::BottomWidth)] = "1";
    document.defaults[zemras::route::Index(zemras::route::RouteColumn::Slope)] = "0,5";
    document.defaults[zemras::route::Index(zemras::route::RouteColumn::Diameter)] = "315";
    document.defaults[zemras::route::Index(zemras::route::RouteColumn::Sand)] = "0,1";
    document.defaults[zemras::route::Index(zemras::route::RouteColumn::Pipe)] = "пластик";
    return document;
}

int Core(const char* path) {
    const zemras::route::RouteDocument document = BenchRoute(path);

    // The pickets and parameters read beforehand, as the bill reads them.
    std::vector<zemras::RoutePicket> pickets;
    std::vector<zemras::SectionParameters> parameters;
    std::vector<zemras::TrenchInput> inputs;
    const zemras::route::RouteBill bill(document);
    bill.forEach([&](const zemras::route::BillRow& row) {
        if (pickets.empty()) {
            pickets.push_back({zemras::ParseChainage(row.startChainage), zemras::ReadRouteNumber(row.startDepth)});
        }
        pickets.push_back({zemras::ParseChainage(row.endChainage), zemras::ReadRouteNumber(row.endDepth)});
        const zemras::TrenchInput& in = row.section.Input;
        parameters.push_back({in.BottomWidthM, in.SlopeRatio, in.PipeDiameterMm, in.SandHeightM, row.pipe, row.wells});
        inputs.push_back(in);
    });

    const auto start = Clock::now();
    zemras::RouteTotals totals;
    for (std::size_t k = 0; k < parameters.size(); ++k) {
        totals.Add(zemras::CalcRouteSection(pickets[k], pickets[k + 1], parameters[k], ','), ',');
    }
    const double sectionsSeconds = Seconds(start);

    const auto trenchStart = Clock::now();
    double sink = 0;
    for (std::size_t k = 0; k < inputs.size(); ++k) {
        const zemras::TrenchResult r = parameters[k].Pipe == zemras::PipeFamily::Steel
                                           ? zemras::CalcTrenchSteel(inputs[k])
                                           : zemras::CalcTrenchPlastic(inputs[k]);
        sink += r.Backfill;
    }
    const double trenchSeconds = Seconds(trenchStart);
    std::printf("sections %zu\ncore_sections_seconds %.6f\ntrench_only_seconds %.6f\n(total %s, %g)\n",
                parameters.size(), sectionsSeconds, trenchSeconds, zemras::TotalText(totals.Length, ',').c_str(), sink);
    return 0;
}

// The PDF bill laid out as the program lays it out, without painting: its
// sheets, the parts of its table and the texts and lines it draws, for the
// floor program to draw as much.
int Sheets(const char* path) {
    using namespace zemras::sheets;
    const zemras::route::RouteDocument document = BenchRoute(path);
    const zemras::route::RouteBill bill(document);
    BillSurvey survey;
    const BillTexts totals =
        zemras::route::TotalsTexts(bill.forEach([&](const zemras::route::BillRow& row) { survey.add(row); }));
    survey.addTotals(totals);
    const BillPrint print(A4Landscape(600), survey, BillTitlesOf(document, "01.01.2027"), document.decimals);
    long texts = 0, lines = 0;
    auto count = [&](const Drawing& drawing) {
        for (const Primitive& item : drawing.items) {
            texts += std::holds_alternative<Text>(item) ? 1 : 0;
            lines += std::holds_alternative<Line>(item) ? 1 : 0;
        }
    };
    BillSheetMaker sheets(print, [&](int, const Drawing& drawing) { count(drawing); });
    bill.forEach([&](const zemras::route::BillRow& row) { sheets.addSection(row.texts()); });
    sheets.addTotals(totals);
    const RouteProfile profile = RouteProfileOf(document);
    for (int sheet = print.drawingsSheet(); sheet < print.sheetCount(); ++sheet) count(print.drawings(sheet, profile));
    std::printf("bill_pages %d\nbill_parts %d\nbill_table_pages %d\nbill_texts %ld\nbill_lines %ld\n",
                print.sheetCount(), print.partCount(), print.drawingsSheet(), texts, lines);
    return 0;
}

// The cells of a CSV bill (no quoted fields in it), read beforehand; then
// only the writing is timed, in the program's way: constant memory, a
// number format per count of decimals, widths, the frozen header.
int Xlsx(const char* billPath, const char* outPath) {
    std::ifstream in(billPath, std::ios::binary);
    std::string line;
    std::vector<std::vector<std::string>> rows;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (rows.empty() && line.rfind("\xEF\xBB\xBF", 0) == 0) line.erase(0, 3);
        std::vector<std::string> cells;
        std::stringstream fields(line);
        std::string cell;
        while (std::getline(fields, cell, ';')) cells.push_back(cell);
        rows.push_back(cells);
    }
    struct Cell {
        bool number;
        double value;
        int decimals;
        std::string text;
    };
    std::vector<std::vector<Cell>> cells;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        std::vector<Cell> out;
        for (std::size_t c = 0; c < rows[r].size(); ++c) {
            std::string text = rows[r][c];
            const bool number = r > 0 && !text.empty() && c != 1 && c != 2 && c != 11 && c != 12 && text != "Итого";
            Cell cell{number, 0, 0, text};
            if (number) {
                const auto comma = text.find(',');
                if (comma != std::string::npos) {
                    cell.decimals = static_cast<int>(text.size() - comma - 1);
                    text[comma] = '.';
                }
                std::from_chars(text.data(), text.data() + text.size(), cell.value);
            }
            out.push_back(cell);
        }
        cells.push_back(out);
    }

    const auto start = Clock::now();
    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE;
    lxw_workbook* book = workbook_new_opt(outPath, &options);
    lxw_worksheet* sheet = workbook_add_worksheet(book, "Ведомость");
    std::map<int, lxw_format*> formats;
    std::vector<std::size_t> widths(20, 0);
    for (std::size_t r = 0; r < cells.size(); ++r) {
        for (std::size_t c = 0; c < cells[r].size(); ++c) {
            const Cell& cell = cells[r][c];
            if (cell.text.empty()) continue;
            widths[c] = std::max(widths[c], cell.text.size());
            const auto row = static_cast<lxw_row_t>(r + 2);
            const auto column = static_cast<lxw_col_t>(c);
            if (cell.number) {
                lxw_format*& format = formats[cell.decimals];
                if (format == nullptr) {
                    format = workbook_add_format(book);
                    format_set_num_format(
                        format, cell.decimals
                                    ? ("0." + std::string(static_cast<std::size_t>(cell.decimals), '0')).c_str()
                                    : "0");
                }
                worksheet_write_number(sheet, row, column, cell.value, format);
            } else {
                worksheet_write_string(sheet, row, column, cell.text.c_str(), nullptr);
            }
        }
    }
    for (std::size_t c = 0; c < widths.size(); ++c)
        worksheet_set_column(sheet, static_cast<lxw_col_t>(c), static_cast<lxw_col_t>(c), widths[c] + 2.0, nullptr);
    worksheet_freeze_panes(sheet, 3, 0);
    const lxw_error error = workbook_close(book);
    std::printf("cells_rows %zu\nbare_xlsx_seconds %.6f\n", cells.size(), Seconds(start));
    return error == LXW_NO_ERROR ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string command = argc > 1 ? argv[1] : "";
    if (command == "generate" && argc == 4) return Generate(std::atol(argv[2]), argv[3]);
    if (command == "core" && argc == 3) return Core(argv[2]);
    if (command == "xlsx" && argc == 4) return Xlsx(argv[2], argv[3]);
    if (command == "sheets" && argc == 3) return Sheets(argv[2]);
    std::fprintf(
        stderr,
        "usage: route_bench generate N ROUTE.csv | core ROUTE.csv | xlsx BILL.csv OUT.xlsx | sheets ROUTE.csv\n");
    return 2;
}
