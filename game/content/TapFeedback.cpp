#include "game/content/TapFeedback.h"

#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Icons.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/content/UiKit.h"
#include "game/domain/TapController.h"
#include "game/framework/SoundManager.h"
#include "game/save/SaveDataManager.h"

namespace Aquarium::Content {
namespace {

constexpr float HeartFontSize = 34.0f;
constexpr float RiseUnits = 90.0f;  // reference units over the heart's life
constexpr glm::vec4 HeartColor{1.0f, 0.55f, 0.72f, 1.0f};

// Rises, swells a little and fades, then removes itself.
class RisingHeart : public engine::Component {
public:
    glm::vec2 start{0.0f};
    engine::Text* text = nullptr;
    engine::Text* icon = nullptr;

protected:
    void Update() override {
        _age += engine::Time::DeltaTime();
        const float t = _age / TapHeartSeconds;
        if (t >= 1.0f) {
            engine::Object::Destroy(&GetGameObject());
            return;
        }
        const float ease = 1.0f - (1.0f - t) * (1.0f - t);
        engine::RectTransform::Of(GetGameObject()).SetAnchoredPosition(start + glm::vec2(0.0f, RiseUnits * ease));
        for (engine::Text* part : {text, icon}) {
            if (!part) continue;
            part->SetAlpha(t < 0.6f ? 1.0f : 1.0f - (t - 0.6f) / 0.4f);
            part->SetFontSize(HeartFontSize * (0.85f + 0.25f * ease));
        }
    }

private:
    float _age = 0.0f;
};

}  // namespace

void TapFeedback::Wire(Domain::TapController* tap, Framework::SoundManager* sound, engine::GameObject* canvas) {
    _tap = tap;
    _sound = sound;
    _canvas = canvas;
}

void TapFeedback::Start() {
    if (Domain::TapController* tap = _tap.Get())
        Own(tap->TapEvent().Subscribe([this](const engine::Unit&) { OnTap(); }));
}

std::string TapFeedback::HeartText(int hearts) { return "+" + std::to_string(hearts); }

void TapFeedback::OnTap() {
    if (Framework::SoundManager* sound = _sound.Get()) {
        try {
            sound->PlaySE(TapSoundName);
        } catch (const std::invalid_argument& e) {
            // A clip that failed to load was logged when the scene was built; the tap goes on silent.
            engine::Log::Warning(std::string("TapFeedback: ") + e.what());
        }
    }
    engine::GameObject* canvas = _canvas.Get();
    SaveDataManager* save = SaveDataManager::Instance();
    if (!canvas || !save) return;
    // The tap controller raises the event before it pays, so this is what the tap is about to earn.
    const int hearts = save->GetJellyfishNum(save->LoadCurrentCreatureProductId());
    const auto* root = canvas->GetComponent<engine::Canvas>();
    const float scale = root && root->ScaleFactor() > 0.0f ? root->ScaleFactor() : 1.0f;
    const glm::vec2 at = engine::Input::MousePosition() / scale;

    // The count starts at the finger and the heart sits just left of it; the heart comes from the
    // icon font, since the text fonts have no heart glyph.
    const glm::vec2 start = at - glm::vec2(8.0f, 20.0f);
    engine::Text* label = UiKit::Label(TapHeartName, canvas, HeartText(hearts), HeartFontSize, HeartColor);
    label->SetAlignment(engine::TextAlign::Left);
    UiKit::Place(&label->GetGameObject(), {0.0f, 0.0f}, start, {120.0f, 60.0f});
    engine::Text* icon =
        UiKit::IconLabel(TapHeartIconName, &label->GetGameObject(), engine::Icon::Heart, HeartFontSize, HeartColor);
    icon->SetAlignment(engine::TextAlign::Right);
    UiKit::Place(&icon->GetGameObject(), {0.0f, 0.0f}, {-48.0f, 0.0f}, {46.0f, 60.0f});
    auto* rise = label->GetGameObject().AddComponent<RisingHeart>();
    rise->start = start;
    rise->text = label;
    rise->icon = icon;
}

}  // namespace Aquarium::Content
