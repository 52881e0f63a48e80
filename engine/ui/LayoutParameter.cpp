/*
 * Factories for the parameter objects: each returns an autoreleased instance, so a caller must
 * retain it, or give it to a widget, to keep it.
 */
#include "engine/ui/LayoutParameter.h"

namespace engine::ui {

LayoutParameter* LayoutParameter::create() {
    auto* parameter = new LayoutParameter();
    parameter->autorelease();
    return parameter;
}

LinearLayoutParameter* LinearLayoutParameter::create() {
    auto* parameter = new LinearLayoutParameter();
    parameter->autorelease();
    return parameter;
}

RelativeLayoutParameter* RelativeLayoutParameter::create() {
    auto* parameter = new RelativeLayoutParameter();
    parameter->autorelease();
    return parameter;
}

} // namespace engine::ui
