#pragma once
// The video bonus panel: its movie button opens a dialog with the offer and today's count and,
// below the day's limit, asks whether to watch. The reward itself is paid by the footer, which
// hears every rewarded video.
#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace Aquarium {
class SaveDataManager;
}
namespace Aquarium::Framework {
class AdMobRewardVideo;
class Localize;
}  // namespace Aquarium::Framework

namespace Aquarium::Presentation {

class AdditionalPointView;
class DialogPresenter;

class AdditionalPointPresenter : public engine::Component {
public:
    // Set in the scene.
    engine::Ref<Framework::AdMobRewardVideo> _adMobRewardVideo;

protected:
    void Inject(engine::Container& container) override;
    /// Throws std::runtime_error when its object has no AdditionalPointView.
    void Awake() override;

public:
    /// Shows the panel.
    void Show();

    /// The limit line: the format with {0} = count and {1} = limit, every backslash-n a line break.
    static std::string LimitLine(const std::string& format, std::int32_t count, std::int32_t limit);
    /// The offer dialog's text and whether it asks Yes/No, for today's count.
    struct Offer {
        std::string description;
        bool yesNo = false;
    };
    [[nodiscard]] Offer BuildOffer(std::int32_t count) const;

    /// The offer dialog opened last (for tests).
    [[nodiscard]] DialogPresenter* LastDialog() const { return _dialogPresenter.Get(); }

private:
    void OnMovieButton();
    void OnWatch();

    engine::Ref<AdditionalPointView> _view;
    engine::Ref<SaveDataManager> _saveDataManager;
    engine::Ref<Framework::Localize> _localize;
    engine::Ref<DialogPresenter> _dialogPresenter;
};

}  // namespace Aquarium::Presentation
