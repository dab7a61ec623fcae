// The route window on a section whose figures cannot be a trench: its row
// is marked with the message, the sections around it are computed, and the
// Итого row shows no sum while it stands.
#include <QColor>

#include "RouteWindowFixture.h"

namespace zemras::test {
namespace {

constexpr int kFirstVolume = 13;
constexpr int kBackfill = kFirstVolume + 2;

TEST_F(RouteWindowTest, ANegativeVolumeMarksItsSectionAndTheOthersAreComputed) {
    TypeDefaults("0,8", "0,5", "315", "0,1");
    TypeRows({{"ПК0+00", "2"}, {"ПК1+00", "2"}, {"ПК2+00", "2"}, {"ПК3+00", "2"}});
    const QStringList good = Texts(Bill());
    // A 5000 mm pipe in the second section's 0,8 m trench.
    TypeCell(1, 4, "5000");

    const QString message = QStringLiteral(
        "объем «Обратная засыпка» отрицателен (−1600,5 м3): трубопровод и песок не помещаются в траншее; "
        "проверьте глубину, ширину по дну, диаметр и песок.");
    EXPECT_EQ(TipOf(Bill(), 1, 0), message);
    EXPECT_EQ(Shown(Bill(), 1, 0), "2");
    for (int c = 1; c < 20; ++c) EXPECT_EQ(Shown(Bill(), 1, c), QString()) << c;
    const QColor marked = Bill()->model()->index(1, 0).data(Qt::BackgroundRole).value<QBrush>().color();
    EXPECT_GT(marked.red(), 240);
    EXPECT_LT(marked.green(), 240);
    // The status bar tells it while the section's starting row is current.
    Pickets()->setFocus();
    Pickets()->setCurrentIndex(Pickets()->model()->index(1, 1));
    EXPECT_EQ(window_->statusBar()->currentMessage(), message);
    // The sections before and after it are computed as before.
    for (int section : {0, 2}) {
        EXPECT_EQ(TipOf(Bill(), section, 0), QString()) << section;
        for (int c = 0; c < 20; ++c)
            EXPECT_EQ(Shown(Bill(), section, c), good[section * 20 + c]) << section << ' ' << c;
    }
    EXPECT_EQ(Shown(Bill(), 0, kBackfill), "253,58875");
    // No sum while a section is missing.
    EXPECT_EQ(Shown(Totals(), 0, 4), "не рассчитано участков: 1 из 3");
    EXPECT_EQ(Shown(Totals(), 0, kBackfill), "—");

    // The diameter put right, the section and the sum come back.
    TypeCell(1, 4, "315");
    EXPECT_EQ(TipOf(Bill(), 1, 0), QString());
    EXPECT_EQ(Texts(Bill()), good);
    EXPECT_EQ(Shown(Totals(), 0, kBackfill), "760,76625");
}

}  // namespace
}  // namespace zemras::test
