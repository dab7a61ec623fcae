/*
 * Sends a bill to the writer of its format and puts the result into a file or, for CSV, on
 * standard output. A CSV route wanted as CSV or XLSX is computed section by section from the file
 * when RouteCsvStream accepts it; any other case reads the whole route into a document and goes
 * through ExportBill. Files are written through AtomicFile, and commit() must come last, after the
 * writer has succeeded. ReplacesRoute is a separate question for the caller: the export functions
 * do not ask it themselves.
 */
#include "export/BillExport.h"

#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <memory>

#include "io/QtText.h"
#include "io/RouteIo.h"
#include "model/RouteBill.h"
#include "model/RouteCsvStream.h"
#include "model/RouteFile.h"

namespace zemras::route {

std::optional<BillFormat> BillFormatNamed(const QString& name) {
    const QString n = name.toLower();
    if (n == QLatin1String("csv")) return BillFormat::Csv;
    if (n == QLatin1String("xlsx")) return BillFormat::Xlsx;
    if (n == QLatin1String("pdf")) return BillFormat::Pdf;
    return std::nullopt;
}

// Only the part after the last dot counts, in any case: "bill.v2.XLSX" gives Xlsx, and a name
// without a suffix gives nothing.
std::optional<BillFormat> BillFormatOfPath(const QString& path) { return BillFormatNamed(QFileInfo(path).suffix()); }

bool BillFormatNeedsGui(BillFormat format) { return format == BillFormat::Pdf; }

// Leaves the file uncommitted: that is the caller's step once this returns without an exception.
void WriteBill(const RouteDocument& document, BillFormat format, AtomicFile& out) {
    switch (format) {
    case BillFormat::Csv: WriteBillCsv(document, out); break;
    case BillFormat::Xlsx: WriteBillXlsx(document, out); break;
    case BillFormat::Pdf: WriteBillPdf(document, out); break;
    }
}

namespace {

// What write gives its sink goes to standard output in pieces of a
// megabyte. A file behind standard output is on the disk before the
// program says it is done; a pipe or a terminal has nothing to sync.
void WriteStandardOutput(const std::function<void(const ByteSink&)>& write) {
    constexpr std::size_t kPiece = 1 << 20;
    // Reads errno when called, so it has to follow the failed call directly, with nothing between
    // that could change it.
    auto fail = [] {
        throw FileError(QStringLiteral("-"),
                        QStringLiteral("не удалось записать на стандартный вывод: %1").arg(FileErrorReason(errno)));
    };
    std::string pending;
    auto flush = [&] {
        if (!WriteAll(STDOUT_FILENO, pending.data(), pending.size())) fail();
        pending.clear();
    };
    write([&](std::string_view bytes) {
        pending += bytes;
        // The megabyte is a threshold, not a limit: a single piece of 3 MB is appended whole and
        // goes out in one flush.
        if (pending.size() >= kPiece) flush();
    });
    // Writes the remainder below the threshold; without it a short bill would never leave the
    // buffer.
    flush();
    struct stat output {};
    // When fstat itself fails, the output is treated like a pipe and not synced.
    if (fstat(STDOUT_FILENO, &output) == 0 && S_ISREG(output.st_mode) && fsync(STDOUT_FILENO) != 0) fail();
}

}  // namespace

void ExportBill(const RouteDocument& document, BillFormat format, const QString& path) {
    if (path == QLatin1String("-")) {
        if (format != BillFormat::Csv) {
            throw FileError(QStringLiteral("-"), QStringLiteral("на стандартный вывод пишется только CSV"));
        }
        // The whole text is built before the first byte is written, so an exception while
        // computing the bill leaves standard output empty.
        const std::string text = BillCsvText(document);
        WriteStandardOutput([&](const ByteSink& sink) { sink(text); });
        return;
    }
    AtomicFile file(path);
    WriteBill(document, format, file);
    // An exception from WriteBill skips this, and the file that was there before stays.
    file.commit();
}

namespace {

// The route file's bytes from its start at each call, with ReadRoute's
// messages for a file that cannot be opened or read.
OpenBytes RouteFileBytes(const QString& path) {
    // Every call opens the file anew, which lets the route be read several times: once for the
    // check and again for each pass over its sections. The path is captured by value because the
    // function outlives this call.
    return [path] {
        auto file = std::make_shared<QFile>(path);
        if (!file->open(QIODevice::ReadOnly)) {
            throw FileError(path, QStringLiteral("не удалось открыть файл: %1").arg(file->errorString()));
        }
        // The shared pointer keeps the file open for as long as the source or a copy of it exists.
        return ByteSource([file, path](char* into, std::size_t most) {
            const qint64 got = file->read(into, static_cast<qint64>(most));
            // Tested before the cast below, where -1 would become a huge size. At the end of the
            // file the result is 0.
            if (got < 0)
                throw FileError(path, QStringLiteral("не удалось прочитать файл: %1").arg(file->errorString()));
            return static_cast<std::size_t>(got);
        });
    };
}

}  // namespace

// Options given by the user win over the document, and empty ones change nothing: "1,5" over a
// default of "1,2" gives "1,5", while an empty option keeps "1,2". An option therefore cannot
// clear a value.
void RouteOptions::putOver(RouteDocument& document) const {
    for (RouteColumn column : kParameterColumns) {
        const std::string& option = defaults[static_cast<std::size_t>(Index(column))];
        if (!option.empty()) document.defaults[static_cast<std::size_t>(Index(column))] = option;
    }
    for (std::string RouteTitle::*field :
         {&RouteTitle::object, &RouteTitle::customer, &RouteTitle::author, &RouteTitle::checker, &RouteTitle::date}) {
        if (!(title.*field).empty()) document.title.*field = title.*field;
    }
    if (decimals) document.decimals = decimals;
}

void ExportRouteBill(const QString& route, const RouteOptions& options, BillFormat format, const QString& path) {
    // Any suffix other than .zroute means CSV, the same rule ReadRoute follows, so both ways agree
    // on the kind of file.
    const bool csvRoute = QFileInfo(route).suffix().compare(QLatin1String(kRouteFileSuffix), Qt::CaseInsensitive) != 0;
    // PDF is left out because its writer takes a complete document, not a run of rows.
    if (csvRoute && format != BillFormat::Pdf) {
        // When Check gives no stream, control falls through to reading the whole route below.
        if (const std::optional<RouteCsvStream> stream = RouteCsvStream::Check(RouteFileBytes(route), ToUtf8(route))) {
            // Carries only the file name, title, defaults and decimals, never rows: those come
            // from the stream.
            RouteDocument heading;
            heading.fileName = ToUtf8(route);
            options.putOver(heading);
            // Each call reads the route and computes its rows again, so no rows are kept between
            // passes. It refers to stream and heading, and must not be used beyond this block.
            const BillRun bill = [&](const std::function<void(const BillRow&)>& rows) {
                return stream->forEachSection(heading.defaults, heading.decimals, rows);
            };
            if (path == QLatin1String("-")) {
                // Standard output gets nothing from a route with a fault:
                // every section is computed once before the bill is written.
                bill([](const BillRow&) {});
                WriteStandardOutput([&](const ByteSink& sink) { WriteBillCsv(bill, sink); });
                return;
            }
            // No trial pass is needed here: a fault in a section throws before commit(), so the
            // target is not replaced.
            AtomicFile file(path);
            if (format == BillFormat::Csv) {
                WriteBillCsv(bill, file);
            } else {
                WriteBillXlsx(heading, bill, file);
            }
            file.commit();
            return;
        }
    }
    RouteDocument document = ReadRoute(route);
    // Applied after reading, so that the options override the defaults stored in a .zroute file.
    options.putOver(document);
    ExportBill(document, format, path);
}

void ExportRouteCsv(const RouteDocument& document, const QString& path) {
    AtomicFile file(path);
    WriteRouteCsv(document, file);
    file.commit();
}

// Gives the message to show when the output is the route itself, and nothing when writing may go
// ahead.
std::optional<QString> ReplacesRoute(const QString& out, const QString& route) {
    if (out == QLatin1String("-")) {
        // The name "-" says nothing about where a shell has redirected the output, so the open
        // descriptor is compared with the route instead of a path.
        if (!SameFile(STDOUT_FILENO, route)) return std::nullopt;
        return QStringLiteral("стандартный вывод направлен в сам файл трассы %1: запись испортила бы трассу")
            .arg(Quoted(route));
    }
    if (!SameFile(out, route)) return std::nullopt;
    return QStringLiteral("%1 — это сам файл трассы %2: запись испортила бы трассу").arg(Quoted(out), Quoted(route));
}

}  // namespace zemras::route
