// The PDF bill, painted from the sheets the route model lays out
// (model/sheets/BillSheets.h). The bill is computed twice over the
// sections: a first pass surveys it (so an error stops it before anything
// is drawn, and the layout knows each column's longest text and the count of
// sheets for "Лист N из M"), the second paints each row as it comes.
#include <QDate>
#include <QIODevice>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include <optional>

#include "drawing/RouteDrawing.h"
#include "export/BillExport.h"
#include "io/QtText.h"
#include "model/RouteBill.h"
#include "model/sheets/BillSheets.h"

namespace zemras::route {
namespace {

// QPdfWriter writes into a device. A failed write is kept by the file,
// whose commit raises it: no exception goes through Qt's code.
class StagingDevice : public QIODevice {
public:
    explicit StagingDevice(AtomicFile& file) : file_(file) { open(QIODevice::WriteOnly | QIODevice::Unbuffered); }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 size) override {
        try {
            file_.write(data, static_cast<std::size_t>(size));
            return size;
        } catch (...) {
            return -1;
        }
    }

private:
    AtomicFile& file_;
};

}  // namespace

void WriteBillPdf(const RouteDocument& document, AtomicFile& out) {
    StagingDevice device(out);
    QPdfWriter writer(&device);
    writer.setResolution(kBillPdfResolution);
    writer.setTitle(QStringLiteral("Ведомость объемов земляных работ"));
    writer.setCreator(QStringLiteral("ЗЕМРАС"));
    DrawBillPages(document, writer);
}

void DrawBillPages(const RouteDocument& document, QPagedPaintDevice& device) {
    const RouteBill bill(document);
    sheets::BillSurvey survey;
    const sheets::BillTexts totals = TotalsTexts(bill.forEach([&](const BillRow& row) { survey.add(row); }));
    survey.addTotals(totals);

    device.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape, QMarginsF(10, 10, 10, 10),
                                     QPageLayout::Millimeter));
    QPainter painter;
    if (!painter.begin(&device)) throw RouteError(document.fileName, {}, "не удалось начать PDF");
    const QRect paint = device.pageLayout().paintRectPixels(device.logicalDpiX());
    const sheets::BillTitles titles =
        sheets::BillTitlesOf(document, ToUtf8(QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy"))));
    const sheets::BillPrint print({static_cast<double>(paint.width()), static_cast<double>(paint.height()),
                                   static_cast<double>(device.logicalDpiY())},
                                  survey, titles, document.decimals);

    {
        // One painter of drawings for the whole bill: its fonts made once.
        DrawingPainter pages(painter);
        sheets::BillSheetMaker sheets(print, [&](int sheet, const sheets::Drawing& drawing) {
            if (sheet > 0) device.newPage();
            pages.paint(drawing);
        });
        bill.forEach([&](const BillRow& section) { sheets.addSection(section.texts()); });
        sheets.addTotals(totals);
        const sheets::RouteProfile profile = RouteProfileOf(document);
        for (int sheet = print.drawingsSheet(); sheet < print.sheetCount(); ++sheet) {
            device.newPage();
            pages.paint(print.drawings(sheet, profile));
        }
    }
    painter.end();
}

}  // namespace zemras::route
