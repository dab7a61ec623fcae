// The PDF bill is laid out twice over the sections: a first pass computes
// the bill (so an error stops it before anything is drawn), measures the
// longest text of each column and finds the deepest section; the second
// draws the pages, whose count is known by then for "Лист N из M".
#include <QDate>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QIODevice>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include <algorithm>
#include <cmath>
#include <optional>

#include "model/RouteBill.h"
#include "drawing/RouteDrawing.h"
#include "export/BillExport.h"
#include "io/QtText.h"

namespace zemras::route {
namespace {

constexpr int kResolution = 600;
constexpr double kLargestPoints = 7;
constexpr double kSmallestPoints = 4.5;

bool IsLeftAligned(std::size_t column) { return column == 1 || column == 2 || column == 11 || column == 12; }

QFont BillFont(double points, bool bold = false) {
    QFont font(QStringLiteral("Liberation Sans"));
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

struct Measured {
    std::array<QString, kBillColumnCount> longest;  // by characters
    std::optional<BillRow> deepest;
    int sections = 0;
};

class PdfBill {
public:
    PdfBill(const RouteDocument& document, QPagedPaintDevice& device, const Measured& measured)
        : document_(document), writer_(device), measured_(measured) {
        writer_.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape, QMarginsF(10, 10, 10, 10),
                                          QPageLayout::Millimeter));
        if (!painter_.begin(&writer_)) {
            throw RouteError(document.fileName, {}, "не удалось начать PDF");
        }
        page_ = QRectF(QPointF(0, 0), writer_.pageLayout().paintRectPixels(writer_.logicalDpiX()).size());
        layOut();
    }

    void drawSection(const BillRow& row) { drawRow(row.texts(), false); }

    void finish(const std::array<std::string, kBillColumnCount>& totals) {
        drawRow(totals, true);
        footer();
        writer_.newPage();
        ++pageNumber_;
        drawings();
        footer();
        painter_.end();
    }

private:
    double points(double pt) const { return pt * writer_.logicalDpiY() / 72.0; }

    void layOut() {
        // The largest font at which every column holds its longest text.
        double size = kLargestPoints;
        for (;;) {
            const QFontMetricsF metrics(BillFont(size), &writer_);
            const QFontMetricsF boldMetrics(BillFont(size, true), &writer_);
            const double pad = metrics.height() * 0.6;
            double total = 0;
            for (std::size_t k = 0; k < kBillColumnCount; ++k) {
                double width = boldMetrics.horizontalAdvance(measured_.longest[k]);
                for (const QString& word : ToQString(BillColumnCaptions()[k]).split(u' ')) {
                    width = std::max(width, boldMetrics.horizontalAdvance(word));
                }
                widths_[k] = width + pad;
                total += widths_[k];
            }
            if (total <= page_.width() || size <= kSmallestPoints) {
                const double spare = std::max(0.0, page_.width() - total) / kBillColumnCount;
                for (double& w : widths_) w += spare;
                break;
            }
            size = std::max(kSmallestPoints, size * page_.width() / total);
        }
        fontPoints_ = size;
        const QFontMetricsF metrics(BillFont(size), &writer_);
        rowHeight_ = metrics.height() * 1.35;
        headerHeight_ = 0;
        for (std::size_t k = 0; k < kBillColumnCount; ++k) {
            const QRectF box = QFontMetricsF(BillFont(size, true), &writer_)
                                   .boundingRect(QRectF(0, 0, widths_[k] - metrics.height() * 0.4, page_.height()),
                                                 Qt::TextWordWrap | Qt::AlignHCenter, ToQString(BillColumnCaptions()[k]));
            headerHeight_ = std::max(headerHeight_, box.height() + metrics.height() * 0.6);
        }
        footerHeight_ = metrics.height() * 2;
        titleHeight_ = titleBlock(false);

        const int rows = measured_.sections + 1;
        const int onFirst = std::max(1, static_cast<int>((page_.height() - titleHeight_ - headerHeight_ - footerHeight_) / rowHeight_));
        const int onOther = std::max(1, static_cast<int>((page_.height() - headerHeight_ - footerHeight_) / rowHeight_));
        const int rest = std::max(0, rows - onFirst);
        pageCount_ = 1 + (rest + onOther - 1) / onOther + 1;  // and the drawings
        rowsLeft_ = onFirst;
        rowsPerPage_ = onOther;
        titleBlock(true);
        header(titleHeight_);
    }

    // The title, file, date and defaults; returns the height they take.
    double titleBlock(bool draw) {
        const QFont title = BillFont(14, true);
        const QFont plain = BillFont(8);
        const double titleLine = QFontMetricsF(title, &writer_).height();
        const double line = QFontMetricsF(plain, &writer_).height();
        const QString defaults = QStringLiteral("Значения по умолчанию: %1").arg(DefaultsLine(document_));
        const QRectF defaultsBox = QFontMetricsF(plain, &writer_).boundingRect(QRectF(0, 0, page_.width(), page_.height()),
                                                                                Qt::TextWordWrap, defaults);
        const double height = titleLine + 2 * line + defaultsBox.height() + line;
        if (draw) {
            painter_.setPen(Qt::black);
            painter_.setFont(title);
            painter_.drawText(QRectF(0, 0, page_.width(), titleLine), Qt::AlignLeft | Qt::AlignTop,
                              QStringLiteral("Ведомость объемов земляных работ"));
            painter_.setFont(plain);
            painter_.drawText(QRectF(0, titleLine, page_.width(), line), Qt::AlignLeft | Qt::AlignTop,
                              QStringLiteral("Трасса: %1").arg(QFileInfo(ToQString(document_.fileName)).fileName()));
            painter_.drawText(QRectF(0, titleLine + line, page_.width(), line), Qt::AlignLeft | Qt::AlignTop,
                              QStringLiteral("Дата: %1").arg(QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy"))));
            painter_.drawText(QRectF(0, titleLine + 2 * line, page_.width(), defaultsBox.height()),
                              Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, defaults);
        }
        return height;
    }

    void header(double top) {
        painter_.setFont(BillFont(fontPoints_, true));
        painter_.setPen(QPen(Qt::black, 0));
        painter_.fillRect(QRectF(0, top, page_.width(), headerHeight_), QColor(0xee, 0xee, 0xee));
        double x = 0;
        const double inset = QFontMetricsF(painter_.font(), &writer_).height() * 0.2;
        for (std::size_t k = 0; k < kBillColumnCount; ++k) {
            const QRectF cell(x, top, widths_[k], headerHeight_);
            painter_.drawRect(cell);
            painter_.drawText(cell.adjusted(inset, 0, -inset, 0), Qt::TextWordWrap | Qt::AlignCenter, ToQString(BillColumnCaptions()[k]));
            x += widths_[k];
        }
        y_ = top + headerHeight_;
        painter_.setFont(BillFont(fontPoints_));
    }

    void footer() {
        painter_.setFont(BillFont(8));
        painter_.setPen(Qt::black);
        painter_.drawText(QRectF(0, page_.height() - footerHeight_ / 2, page_.width(), footerHeight_ / 2),
                          Qt::AlignRight | Qt::AlignBottom, QStringLiteral("Лист %1 из %2").arg(pageNumber_).arg(pageCount_));
    }

    void drawRow(const std::array<std::string, kBillColumnCount>& texts, bool bold) {
        if (rowsLeft_ == 0) {
            footer();
            writer_.newPage();
            ++pageNumber_;
            header(0);
            rowsLeft_ = rowsPerPage_;
        }
        --rowsLeft_;
        const QFont font = BillFont(fontPoints_, bold);
        painter_.setFont(font);
        const QFontMetricsF metrics(font, &writer_);
        const double inset = metrics.height() * 0.3;
        const double baseline = y_ + (rowHeight_ + metrics.ascent() - metrics.descent()) / 2;
        double x = 0;
        for (std::size_t k = 0; k < kBillColumnCount; ++k) {
            if (!texts[k].empty()) {
                const QString text = QString::fromStdString(texts[k]);
                const double left = IsLeftAligned(k) || (bold && k == 0) ? x + inset
                                                                         : x + widths_[k] - inset - metrics.horizontalAdvance(text);
                painter_.drawText(QPointF(left, baseline), text);
            }
            x += widths_[k];
        }
        // The row's frame: its bottom line and the column rules.
        QList<QLineF> lines;
        lines << QLineF(0, y_ + rowHeight_, page_.width(), y_ + rowHeight_);
        x = 0;
        for (std::size_t k = 0; k <= kBillColumnCount; ++k) {
            lines << QLineF(x, y_, x, y_ + rowHeight_);
            if (k < kBillColumnCount) x += widths_[k];
        }
        painter_.setPen(QPen(bold ? Qt::black : QColor(0x99, 0x99, 0x99), 0));
        painter_.drawLines(lines);
        painter_.setPen(Qt::black);
        y_ += rowHeight_;
    }

    void drawings() {
        const QFont titleFont = BillFont(11, true);
        const double line = QFontMetricsF(titleFont, &writer_).height();
        painter_.setPen(Qt::black);
        painter_.setFont(titleFont);
        const double profileHeight = (page_.height() - footerHeight_) * 0.55;
        painter_.drawText(QRectF(0, 0, page_.width(), line), Qt::AlignLeft | Qt::AlignTop, QStringLiteral("Продольный профиль трассы"));
        painter_.setFont(BillFont(6));
        DrawRouteProfile(painter_, QRectF(0, line * 1.5, page_.width(), profileHeight - line * 1.5), RouteProfileOf(document_));

        const double top = profileHeight + line;
        painter_.setFont(titleFont);
        painter_.drawText(QRectF(0, top, page_.width(), line), Qt::AlignLeft | Qt::AlignTop,
                          QStringLiteral("Поперечный разрез траншеи на самом глубоком участке"));
        if (measured_.deepest) {
            painter_.setFont(BillFont(8));
            DrawCrossSection(painter_, QRectF(0, top + line * 1.5, page_.width(), page_.height() - footerHeight_ - top - line * 1.5),
                             CrossSectionOf(*measured_.deepest));
        }
    }

    const RouteDocument& document_;
    QPagedPaintDevice& writer_;  // a PDF, or a printer
    QPainter painter_;
    const Measured& measured_;
    QRectF page_;
    std::array<double, kBillColumnCount> widths_{};
    double fontPoints_ = kLargestPoints;
    double rowHeight_ = 0, headerHeight_ = 0, footerHeight_ = 0, titleHeight_ = 0;
    double y_ = 0;
    int pageNumber_ = 1, pageCount_ = 1, rowsLeft_ = 0, rowsPerPage_ = 0;
};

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
    writer.setResolution(kResolution);
    writer.setTitle(QStringLiteral("Ведомость объемов земляных работ"));
    writer.setCreator(QStringLiteral("ЗЕМРАС"));
    DrawBillPages(document, writer);
}

void DrawBillPages(const RouteDocument& document, QPagedPaintDevice& device) {
    const RouteBill bill(document);
    Measured measured;
    std::array<int, kBillColumnCount> longest{};
    auto measure = [&](const std::array<std::string, kBillColumnCount>& texts) {
        for (std::size_t k = 0; k < kBillColumnCount; ++k) {
            const int size = static_cast<int>(texts[k].size());
            if (size > longest[k]) {
                longest[k] = size;
                measured.longest[k] = QString::fromStdString(texts[k]);
            }
        }
    };
    const zemras::RouteTotals totals = bill.forEach([&](const BillRow& row) {
        measure(row.texts());
        ++measured.sections;
        if (!measured.deepest || row.section.Input.DepthM > measured.deepest->section.Input.DepthM) measured.deepest = row;
    });
    const std::array<std::string, kBillColumnCount> totalsTexts = TotalsTexts(totals);
    measure(totalsTexts);

    PdfBill pdf(document, device, measured);
    bill.forEach([&](const BillRow& row) { pdf.drawSection(row); });
    pdf.finish(totalsTexts);
}

}  // namespace zemras::route
