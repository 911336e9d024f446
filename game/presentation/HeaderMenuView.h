#pragma once
// The header's text widgets and its fixed labels. Read-only: the header has no buttons.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Text;
}
namespace Aquarium::Framework {
class Localize;
}

namespace Aquarium::Presentation {

class HeaderMenuView : public engine::Component {
public:
    // Set in the scene.
    engine::Ref<Framework::Localize> localize;
    engine::Ref<engine::Text> weightLabelText;
    engine::Ref<engine::Text> daysText;
    engine::Ref<engine::Text> numberText;
    engine::Ref<engine::Text> numberLabelText;
    engine::Ref<engine::Text> satietyText;
    engine::Ref<engine::Text> waterQualityText;
    engine::Ref<engine::Text> moneyText;
    engine::Ref<engine::Text> nameText;

protected:
    /// Writes the fixed labels of "WeightText" and "JellyfishNumberLabelText".
    void Start() override;

public:
    [[nodiscard]] std::string DaysText() const;
    /// Writes the localised "DaysText" format with value as {0}.
    void SetDaysText(const std::string& value);
    [[nodiscard]] std::string NumberText() const;
    void SetNumberText(const std::string& value);
    [[nodiscard]] std::string NumberLabelText() const;
    /// Writes the localised "JellyfishNumberLabelText" format with value as {0}.
    void SetNumberLabelText(const std::string& value);
    /// Writes the localised "WeightText" format with value as {0}.
    void SetWeightLabelTex(const std::string& value);

    [[nodiscard]] engine::Text* SatietyText() const { return satietyText.Get(); }
    [[nodiscard]] engine::Text* WaterQualityText() const { return waterQualityText.Get(); }
    [[nodiscard]] engine::Text* MoneyText() const { return moneyText.Get(); }
    [[nodiscard]] engine::Text* NameText() const { return nameText.Get(); }

private:
    [[nodiscard]] std::string Format(const char* key, const std::string& value) const;
};

}  // namespace Aquarium::Presentation
