// A call of the model as the page's script receives it: an object whose
// "message" is empty when the call went through, or the model's whole
// Russian text when it raised RouteError; then the object holds nothing
// else, so that no half-made result reaches the page.
#pragma once

#include <emscripten/val.h>

#include <string>

#include "model/RouteError.h"

namespace zemras::web {

// action(result) sets the result's fields.
template <class Action>
emscripten::val Outcome(Action action) {
    emscripten::val result = emscripten::val::object();
    try {
        action(result);
        result.set("message", std::string());
    } catch (const route::RouteError& error) {
        result = emscripten::val::object();
        result.set("message", std::string(error.text()));
    }
    return result;
}

}  // namespace zemras::web
