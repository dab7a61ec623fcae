#include "window/WindowBoxes.h"

#include <QFont>
#include <QFontMetrics>
#include <QGridLayout>

namespace zemras::route::window {

void KeepTitleWhole(QMessageBox& box) {
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    if (grid == nullptr) return;
    // Desktops draw titles bold and larger than the box's own text.
    QFont titleFont = box.font();
    titleFont.setBold(true);
    // The program's look sets its font in pixels: its point size is then -1.
    if (titleFont.pixelSize() > 0) titleFont.setPixelSize(qRound(titleFont.pixelSize() * 1.25));
    else titleFont.setPointSizeF(titleFont.pointSizeF() * 1.25);
    const int titleButtonsAllowance = 120;
    const int width = QFontMetrics(titleFont).horizontalAdvance(box.windowTitle()) + titleButtonsAllowance;
    grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Expanding), grid->rowCount(), 0, 1,
                  grid->columnCount());
}

void ShowFileError(QWidget* parent, const QString& message) {
    QMessageBox box(QMessageBox::Critical, kProgramName, message, QMessageBox::Ok, parent);
    box.setTextFormat(Qt::PlainText);
    KeepTitleWhole(box);
    box.exec();
}

}  // namespace zemras::route::window
