/*
 * Draws the route through RouteSheet::PaintProfile, keeping only the current section's index
 * itself.
 */
#include "window/ProfileView.h"

#include <QAbstractItemModel>
#include <QPainter>

#include "window/RouteSheet.h"

namespace zemras::route::window {

ProfileView::ProfileView(RouteSheet* sheet, QWidget* parent) : QWidget(parent), sheet_(sheet) {
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Base);
    // Any change of the bill changes the drawing.
    QAbstractItemModel* bill = sheet_->Bill();
    // update() only queues a repaint, so the signals of one edit merge into one drawing, made
    // after the model has finished changing.
    auto redraw = [this] { update(); };
    connect(bill, &QAbstractItemModel::modelReset, this, redraw);
    connect(bill, &QAbstractItemModel::dataChanged, this, redraw);
    connect(bill, &QAbstractItemModel::rowsInserted, this, redraw);
    connect(bill, &QAbstractItemModel::rowsRemoved, this, redraw);
}

void ProfileView::SetCurrentSection(int section) {
    if (section == current_) return;
    current_ = section;
    update();
}

void ProfileView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // With current_ at -1, its first value, PaintProfile starts from the first picket and passes
    // on -1 as the section.
    sheet_->PaintProfile(painter, QRectF(rect()).adjusted(4, 4, -4, -4), current_);
}

}  // namespace zemras::route::window
