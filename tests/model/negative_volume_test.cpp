// A section whose figures cannot be a trench: a volume shown negative is the
// section's error, naming the volume, its figure and the inputs to check;
// the sections around it compute as ever.
#include <gtest/gtest.h>

#include <string>

#include "model/RouteBill.h"
#include "model/RouteDocument.h"
#include "tests/model/SampleRoutes.h"

namespace zemras::route {
namespace {

// Three pickets 100 m apart under the example route's defaults; the middle
// section's depth (at both its pickets) and its own cells as given, the
// first picket's depth making the first section 2 m deep on average.
RouteDocument RouteWithMiddleSection(const std::string& first, const std::string& depth, const RouteCells& cells) {
    RouteDocument d = test::RouteWithDefaults("route.csv");
    d.fileColumn = {1, 2, 3, 4, 5, 6, 7, 8};
    RouteCells middle = cells;
    middle[Index(RouteColumn::Chainage)] = "ПК1+00";
    middle[Index(RouteColumn::Depth)] = depth;
    d.rows.push_back({{"ПК0+00", first}, 2, {}});
    d.rows.push_back({middle, 3, {}});
    d.rows.push_back({{"ПК2+00", depth}, 4, {}});
    return d;
}

TEST(NegativeVolume, EachVolumeNamesTheInputsThatMakeItNegative) {
    struct Case {
        const char* name;
        const char* first;
        const char* depth;
        RouteCells cells;  // ПК, Глубина, Ширина по дну, Откос, Диаметр, Песок, Трубы, Колодцы
        const char* message;
    };
    const Case kCases[] = {
        {"NegativeDepth",
         "5",
         "-1",
         {},
         "объем «Разработка грунта» отрицателен (−29,1 м3): у траншеи отрицательное сечение; "
         "проверьте глубину, ширину по дну и откос"},
        {"DepthZero",
         "4",
         "0",
         {},
         "объем «Обратная засыпка» отрицателен (−106,41125 м3): трубопровод и песок не помещаются в траншее; "
         "проверьте глубину, ширину по дну, диаметр и песок"},
        {"PipeWiderThanTheTrench",
         "2",
         "2",
         {"", "", "0,1", "0", "1000"},
         "объем «Обратная засыпка вручную» отрицателен (−63,5375 м3): трубопровод не помещается в траншее; "
         "проверьте ширину по дну, откос и диаметр"},
        {"NegativeSandUnderSteel",
         "2",
         "2",
         {"", "", "", "", "", "-10", "сталь"},
         "«Объем лишнего грунта» отрицателен (−0,129187728125 м3): песчаная подготовка отрицательна; "
         "проверьте песок и ширину по дну"},
        {"NegativeSand",
         "2",
         "2",
         {"", "", "", "", "", "-0,1"},
         "«Объем песчаной подготовки» отрицателен (−8 м3): песчаная подготовка отрицательна; "
         "проверьте песок и ширину по дну"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        const RouteDocument d = RouteWithMiddleSection(c.first, c.depth, c.cells);
        const RouteBill bill(d);
        try {
            bill.section(1);
            ADD_FAILURE() << "computed";
        } catch (const RouteError& e) {
            EXPECT_EQ(e.message(), c.message);
            EXPECT_EQ(e.place().section, 2);
            EXPECT_EQ(e.text(),
                      "route.csv: участок 2 (начинается в строке 3), ПК1+00 – ПК2+00: " + std::string(c.message) + ".");
        }
        EXPECT_THROW(bill.forEach([](const BillRow&) {}), RouteError) << "the bill stops at it";
        // The section before it is computed as ever.
        EXPECT_EQ(bill.section(0).section.VolumeTexts[2], "253,58875");
    }
}

}  // namespace
}  // namespace zemras::route
