/*
 * Puts values and labels into the header's text widgets. The setters and getters go through Write
 * and TextOf, which accept a widget that is not set: writing to it does nothing and reading it
 * gives an empty string. Values that belong inside a localised sentence pass through Format first.
 */
#include "game/presentation/HeaderMenuView.h"

#include "engine/ui/Text.h"
#include "game/framework/Localize.h"

namespace Aquarium::Presentation {
namespace {

std::string TextOf(const engine::Ref<engine::Text>& text) { return text ? text->GetText() : std::string(); }
void Write(const engine::Ref<engine::Text>& text, const std::string& value) {
    if (text) text->SetText(value);
}

}  // namespace

void HeaderMenuView::Start() {
    // Without a Localize the labels keep whatever text they already have.
    if (!localize) return;
    Write(weightLabelText, localize->GetText("WeightText"));
    Write(numberLabelText, localize->GetText("JellyfishNumberLabelText"));
}

std::string HeaderMenuView::Format(const char* key, const std::string& value) const {
    // With no Localize the bare value is shown, so "3" stays "3" without the words around it.
    return localize ? localize->GetFormat(key, {value}) : value;
}

std::string HeaderMenuView::DaysText() const { return TextOf(daysText); }
void HeaderMenuView::SetDaysText(const std::string& value) { Write(daysText, Format("DaysText", value)); }
std::string HeaderMenuView::NumberText() const { return TextOf(numberText); }
// Written without a format, because the wording sits in the separate numberLabelText widget.
void HeaderMenuView::SetNumberText(const std::string& value) { Write(numberText, value); }
std::string HeaderMenuView::NumberLabelText() const { return TextOf(numberLabelText); }
void HeaderMenuView::SetNumberLabelText(const std::string& value) {
    Write(numberLabelText, Format("JellyfishNumberLabelText", value));
}
void HeaderMenuView::SetWeightLabelTex(const std::string& value) {
    Write(weightLabelText, Format("WeightText", value));
}

}  // namespace Aquarium::Presentation
