// The page's API: the calculator's texts and the core's lists, exported to
// the page's script with embind. Every figure and message comes from here.
#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <string>

#include "TrenchTexts.h"
#include "zemras/route.h"
#include "zemras/trench_helpers.h"
#include "zemras/version.h"

namespace {

using emscripten::val;

template <class Texts>
val ArrayOf(const Texts& texts) {
    val array = val::array();
    for (const auto& text : texts) array.call<void>("push", std::string(text));
    return array;
}

// {volumes: [7 texts], badField, message}; the volumes are empty when
// the message is not.
val CalculateTrench(const std::string& pipe, const val& inputs, bool wells) {
    std::array<std::string, zemras::web::kTrenchFieldCount> texts;
    for (int i = 0; i < zemras::web::kTrenchFieldCount; ++i) texts[i] = inputs[i].as<std::string>();
    const auto outcome = zemras::web::CalculateTrenchTexts(
        pipe == "steel" ? zemras::PipeFamily::Steel : zemras::PipeFamily::Plastic, texts, wells);
    val result = val::object();
    result.set("volumes", outcome.message.empty() ? ArrayOf(outcome.volumes) : val::array());
    result.set("badField", outcome.badField);
    result.set("message", outcome.message);
    return result;
}

val AverageDepth(const std::string& startDepth, const std::string& endDepth) {
    const auto outcome = zemras::web::AverageDepthText(startDepth, endDepth);
    val result = val::object();
    result.set("depth", outcome.depth);
    result.set("badField", outcome.badField);
    result.set("message", outcome.message);
    return result;
}

val SlopePresets() { return ArrayOf(zemras::SlopePresets); }
val VolumeCaptions() { return ArrayOf(zemras::RouteVolumeCaptions); }
std::string Version() { return ZEMRAS_VERSION; }

}  // namespace

EMSCRIPTEN_BINDINGS(zemras) {
    emscripten::function("calculateTrench", &CalculateTrench);
    emscripten::function("averageDepth", &AverageDepth);
    emscripten::function("slopePresets", &SlopePresets);
    emscripten::function("volumeCaptions", &VolumeCaptions);
    emscripten::function("version", &Version);
}
