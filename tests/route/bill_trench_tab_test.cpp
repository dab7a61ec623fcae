// Every row of a bill typed into the trench tab itself, as an estimator
// checks a bill: the section's shown texts in the inputs of its pipe mode,
// the wells option as the row says, "РАСЧЕТ", and the seven results are the
// row's seven volumes.
#include <QFile>

#include "TrenchTabFixture.h"
#include "model/RouteBill.h"
#include "io/RouteIo.h"
#include "model/RouteFile.h"

namespace zemras::test {
namespace {

using route::BillRow;
using route::RouteColumn;

class BillAgainstTrenchTab : public TrenchTabTest {};

TEST_F(BillAgainstTrenchTab, EveryRowGivesTheSameSevenTexts) {
    route::RouteDocument document = route::ReadRoute(QStringLiteral(ZEMRAS_ROUTE_FIXTURES "/semicolon.csv"));
    document.defaults[route::Index(RouteColumn::BottomWidth)] = "1";
    document.defaults[route::Index(RouteColumn::Slope)] = "0,5";
    document.defaults[route::Index(RouteColumn::Diameter)] = "200";
    document.defaults[route::Index(RouteColumn::Sand)] = "0,1";
    document.defaults[route::Index(RouteColumn::Pipe)] = "пластик";

    std::vector<BillRow> rows;
    route::RouteBill(document).forEach([&](const BillRow& row) { rows.push_back(row); });
    ASSERT_EQ(rows.size(), 6u);
    bool steelSeen = false, wellsSeen = false;
    for (const BillRow& row : rows) {
        SCOPED_TRACE("section " + std::to_string(row.number));
        const bool steel = row.pipe == zemras::PipeFamily::Steel;
        steelSeen |= steel;
        wellsSeen |= row.wells;
        Click(steel ? "RadioButton2" : "RadioButton1");
        const QStringList inputs = steel ? QStringList{"Edit24", "Edit25", "ComboBox8", "Edit26", "Edit27", "Edit28"}
                                         : QStringList{"Edit2", "Edit3", "ComboBox2", "Edit4", "Edit13", "Edit14"};
        const std::string texts[] = {row.section.AverageDepthText, row.bottomWidth, row.slope,
                                     row.section.LengthText,       row.diameter,    row.sand};
        for (int k = 0; k < 6; ++k) TypeInto(inputs[k], QString::fromStdString(texts[k]));
        Tick("CheckBox8", row.wells);
        Click(steel ? "Button12" : "Button2");

        const QStringList results =
            steel ? QStringList{"Edit29", "Edit30", "Edit31", "Edit35", "Edit32", "Edit33", "Edit34"}
                  : QStringList{"Edit16", "Edit17", "Edit19", "Edit20", "Edit18", "Edit21", "Edit22"};
        for (int k = 0; k < 7; ++k) {
            EXPECT_EQ(Text(results[k]), QString::fromStdString(row.section.VolumeTexts[static_cast<std::size_t>(k)]))
                << results[k].toStdString();
        }
    }
    EXPECT_TRUE(steelSeen && wellsSeen) << "the route has both pipe families and the wells option";
}

}  // namespace
}  // namespace zemras::test
