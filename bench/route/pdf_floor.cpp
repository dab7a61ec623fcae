// The floor of the route bill's PDF: QPdfWriter and QPainter alone drawing
// what the bill draws, so that bench/route/run can say how far the
// program's PDF export is above what Qt costs.
//
//   route_pdf_floor BILL.csv PAGES OUT.pdf
//
// The cells of a CSV bill (as the program exports it) are read beforehand;
// then, timed: an A4 landscape PDF at 600 dpi of PAGES pages, the rows
// spread over all pages but the last, each page headed by the captions and
// footed by one line of text; each row's non-empty cells drawn as texts at
// their column and its frame (a bottom line and the column rules) as the thinnest lines
// in one call; on the last page one polyline through a point per row, as
// the profile. One font, set once; no measuring, no alignment.
#include <QFile>
#include <QGuiApplication>
#include <QList>
#include <QLineF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPen>
#include <QPdfWriter>
#include <QPolygonF>
#include <QStringList>

#include <algorithm>
#include <chrono>
#include <clocale>
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    // Fonts without a display, as the program's exports have them.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    if (argc != 4) {
        std::fprintf(stderr, "usage: route_pdf_floor BILL.csv PAGES OUT.pdf\n");
        return 2;
    }
    QFile bill(QString::fromLocal8Bit(argv[1]));
    if (!bill.open(QIODevice::ReadOnly)) return 1;
    QList<QStringList> rows;
    for (const QByteArray& line : bill.readAll().split('\n')) {
        QString text = QString::fromUtf8(line).remove(QChar(0xFEFF)).remove(QLatin1Char('\r'));
        if (!text.isEmpty()) rows << text.split(QLatin1Char(';'));
    }
    if (rows.size() < 2) return 1;
    const QStringList captions = rows.takeFirst();
    const int pages = std::max(2, std::atoi(argv[2]));
    const qsizetype rowsPerPage = (rows.size() + pages - 2) / (pages - 1);

    const auto start = std::chrono::steady_clock::now();
    long texts = 0, lines = 0;
    {
        QPdfWriter writer(QString::fromLocal8Bit(argv[3]));
        writer.setResolution(600);
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape, QMarginsF(10, 10, 10, 10),
                                         QPageLayout::Millimeter));
        QPainter painter(&writer);
        QFont font(QStringLiteral("Liberation Sans"));
        font.setPointSizeF(6);
        painter.setFont(font);
        // The thinnest line the device draws, as the bill's frame.
        painter.setPen(QPen(QColor(0x99, 0x99, 0x99), 0));
        const QRect page = writer.pageLayout().paintRectPixels(writer.logicalDpiX());
        const double columnWidth = double(page.width()) / captions.size();
        const double rowHeight = (page.height() * 0.8) / rowsPerPage;
        QList<QLineF> frame;
        for (qsizetype first = 0; first < rows.size(); first += rowsPerPage) {
            if (first > 0) writer.newPage();
            for (qsizetype k = 0; k < captions.size(); ++k)
                painter.drawText(QPointF(k * columnWidth, rowHeight), captions[k]);
            texts += captions.size();
            for (qsizetype r = first; r < std::min(rows.size(), first + rowsPerPage); ++r) {
                const double y = rowHeight * double(r - first + 2);
                const QStringList& cells = rows[r];
                for (qsizetype k = 0; k < cells.size(); ++k) {
                    if (cells[k].isEmpty()) continue;
                    painter.drawText(QPointF(k * columnWidth + 20, y - rowHeight * 0.3), cells[k]);
                    ++texts;
                }
                frame.clear();
                frame << QLineF(0, y, page.width(), y);
                for (qsizetype k = 0; k <= captions.size(); ++k)
                    frame << QLineF(k * columnWidth, y - rowHeight, k * columnWidth, y);
                painter.drawLines(frame);
                lines += frame.size();
            }
            painter.drawText(QPointF(page.width() - 600, page.height() - 20), QStringLiteral("Лист"));
            ++texts;
        }
        writer.newPage();
        QPolygonF profile;
        for (qsizetype r = 0; r <= rows.size(); ++r)
            profile << QPointF(page.width() * double(r) / rows.size(), page.height() / 2.0);
        painter.drawPolyline(profile);
        painter.end();
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::setlocale(LC_NUMERIC, "C");  // figures with a point, whatever the locale
    std::printf("floor_pages %d\nfloor_texts %ld\nfloor_lines %ld\nfloor_pdf_seconds %.6f\n", pages, texts, lines,
                seconds);
    return 0;
}
