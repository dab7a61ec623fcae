// The bill of a route document written out: CSV, XLSX or PDF.
//
// ExportBill is the one entry point, for the command line and the window
// alike: it computes the bill (RouteBill.h) and writes it atomically
// (doc/AtomicFile.h), so that on any error nothing is written and a file
// already at the path is left as it was. "-" as the path is standard
// output, CSV only; its text is written only once every section of the
// bill has been computed. Errors are RouteError: the route's own (naming the cell or
// section) or the output file's (naming it, with the reason).
//
// The writers put the bill into a staging file, which the caller commits:
//   CSV: ";" delimited, UTF-8 with BOM, CRLF, one header row, one row per
//        section, then "Итого".
//   XLSX: sheet "Ведомость" (model/sheets/BillWorkbook.h): the PDF's title
//        block, the header row frozen, figures as numbers shown as the bill
//        shows them, columns as wide as their texts, the totals bold, the
//        signature lines; it prints as the PDF does.
//   PDF: A4 landscape, laid out by model/sheets/BillSheets.h: the title
//        block (object, customer, file name, date, defaults), the table
//        with its header on every page (in parts with №, ПК начала and ПК
//        конца repeated when wider than a page), the totals and the
//        signature block, "Лист N из M" on every page, then the drawings:
//        the profile and the cross-sections. Needs a QGuiApplication (fonts).
#pragma once

#include <QString>

#include <optional>
#include <string>

#include "io/AtomicFile.h"
#include "model/BillCsv.h"
#include "model/RouteDocument.h"
#include "model/RouteError.h"

class QPagedPaintDevice;

namespace zemras::route {

enum class BillFormat { Csv, Xlsx, Pdf };

// "csv", "xlsx", "pdf" in any case.
std::optional<BillFormat> BillFormatNamed(const QString& name);
// By the path's suffix.
std::optional<BillFormat> BillFormatOfPath(const QString& path);
// True for the formats that draw text and so need a QGuiApplication.
bool BillFormatNeedsGui(BillFormat format);

void ExportBill(const RouteDocument& document, BillFormat format, const QString& path);
// The bill of the route file at route, the options put over its own, as
// ExportBill writes it. A CSV route (UTF-8 or Windows-1251) going to a CSV
// or XLSX file or to standard output is read as it streams
// (model/RouteCsvStream.h), in memory that does not grow with the route;
// any other is read whole.
// What the command line gives over the route's own: the defaults and the
// object's data whose texts are not empty, the decimals when given.
struct RouteOptions {
    RouteCells defaults;
    RouteTitle title;
    std::optional<int> decimals;

    void putOver(RouteDocument& document) const;
};
void ExportRouteBill(const QString& route, const RouteOptions& options, BillFormat format, const QString& path);
// The route document itself as a spreadsheet's CSV, as the bill's CSV is
// written: the header of every column, then each row's cells as typed. It
// reads back as the same rows; the defaults stay behind.
void ExportRouteCsv(const RouteDocument& document, const QString& path);

// When writing to out would replace the route's own file (the same file
// by any name): the message saying so; nothing otherwise. "-" is standard
// output, which may have been sent into the route's file (">> route.csv").
std::optional<QString> ReplacesRoute(const QString& out, const QString& route);

void WriteBill(const RouteDocument& document, BillFormat format, AtomicFile& out);
void WriteBillCsv(const RouteDocument& document, AtomicFile& out);
void WriteBillXlsx(const RouteDocument& document, AtomicFile& out);
// The bill's rows as they come; heading gives the title's file name and
// defaults.
void WriteBillCsv(const BillRun& bill, AtomicFile& out);
void WriteBillXlsx(const RouteDocument& heading, const BillRun& bill, AtomicFile& out);
void WriteBillPdf(const RouteDocument& document, AtomicFile& out);
void WriteRouteCsv(const RouteDocument& document, AtomicFile& out);
// The PDF's pages on any paged device: a printer, a print preview. A
// device of the PDF's resolution gets the very same sheets (texts are
// measured and wrapped in whole pixels of the device).
void DrawBillPages(const RouteDocument& document, QPagedPaintDevice& device);
inline constexpr int kBillPdfResolution = 600;

}  // namespace zemras::route
