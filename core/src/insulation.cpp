// Each step is one extended expression, evaluated left to right and stored
// to a double before a later step uses it. 3.14 is the extended value
// nearest that decimal, which shows in the last digits of the results.
#include "zemras/insulation.h"

#include "table_row.h"
#include "zemras/numtext.h"

namespace zemras {
namespace {

Extended Ext(double value) { return value; }

}  // namespace

PipeInsulationResult CalcPipeInsulation(double OuterDiameterMm, double InsulationThicknessMm, double PipeLengthM,
                                        double CompactionCoefficient) {
    const double OuterDiameterM = StoreDouble(Ext(OuterDiameterMm) / 1000);
    const double BareSurfaceArea = StoreDouble((kPiTwoDecimals * OuterDiameterM) * PipeLengthM);
    const double InsulationThicknessM = StoreDouble(Ext(InsulationThicknessMm) / 1000);
    const double InsulatedDiameterM = StoreDouble(Ext(InsulationThicknessM) * 2 + OuterDiameterM);
    const double InsulatedSurfaceArea = StoreDouble((kPiTwoDecimals * InsulatedDiameterM) * PipeLengthM);
    // The difference of the two surfaces, not the annular volume of the layer.
    const double InsulationVolume = StoreDouble(Ext(InsulatedSurfaceArea) - BareSurfaceArea);
    const double InsulationMaterialVolume = StoreDouble(Ext(InsulationVolume) * CompactionCoefficient);

    return {BareSurfaceArea, InsulationVolume, InsulationMaterialVolume, InsulatedSurfaceArea};
}

// Rows 2 and 3 are placeholder items that carry coefficients all the same;
// the last three rows carry none.
constexpr std::array<InsulationMaterialRow, 11> InsulationMaterialTable = {{
    {"Минеральные ваты \"ISOVER\"", "1,5"},
    {"Минеральные ваты \"URSA\" ", "1,5"},
    {"ХХХХХХХХХХХХ", "4"},
    {"ХХХХХХХХХХХ", "70"},
    {"Маты минераловатные прошивные", "50"},
    {"Маты стекловолокнистые на синтет.связующем", "1"},
    {"Маты теплоизол-е вертик-слоистые для труб диам. до 219 мм", "0"},
    {"Тоже для труб диаметром от 219 мм до 377 мм", "4"},
    {"Тоже для труб диаметром свыше 377 мм", nullptr},
    {"Маты и холсты из ультрасупертонкого волокна, маты АТМ-1", nullptr},
    {"Маты теплоизоляционные  АТМ-10", nullptr},
}};

const char* CompactionCoefficientText(int position) {
    const InsulationMaterialRow* row = detail::RowAt(InsulationMaterialTable, position);
    return row == nullptr ? nullptr : row->Coefficient;
}

}  // namespace zemras
