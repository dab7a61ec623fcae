// The longitudinal profile of the route under the tables: the drawing of the
// PDF's profile page, redrawn on every edit, the current section marked.
#pragma once

#include <QWidget>

namespace zemras::route::window {

class RouteSheet;

class ProfileView : public QWidget {
    Q_OBJECT
public:
    explicit ProfileView(RouteSheet* sheet, QWidget* parent = nullptr);

    void SetCurrentSection(int section);
    // Room for the plot above the three bands: the pickets' depths and
    // chainages, and the metres along.
    QSize sizeHint() const override { return {800, 360}; }
    QSize minimumSizeHint() const override { return {200, 300}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    RouteSheet* sheet_;
    int current_ = -1;
};

}  // namespace zemras::route::window
