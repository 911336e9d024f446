#pragma once
// The store cards' pictures, drawn by the game's own renderer the first time a card asks and kept
// for the rest of the run: a species as one grown jellyfish on dark water, a background as the
// tank's camera sees it (its own water, sky, sand and scenery, nothing else). Nothing is drawn again
// per frame. Without a GL device (or before the renderer is up) there is no picture and the card
// goes without.
#include <map>
#include <memory>

#include "engine/core/Component.h"

namespace engine {
class UiTexture;
}

namespace Aquarium::Content {

class StorePictures : public engine::Component {
public:
    static constexpr int PictureSize = 128;
    static constexpr int BackgroundWidth = 160;
    static constexpr int BackgroundHeight = 120;
    /// The layer the pictures' subjects are drawn on, out of the tank camera's sight.
    static constexpr int PictureLayer = 30;

    /// Species 1..3 (ProductContentPresenter::SpeciesIndexOf); null when it cannot be drawn.
    std::shared_ptr<engine::UiTexture> Species(int speciesIndex);

    /// Background 1..4 (the catalogue's payload); null when it cannot be drawn.
    std::shared_ptr<engine::UiTexture> Background(int number);

    /// Draws one grown jellyfish of the species now; null without a renderer or for an unknown species.
    static std::shared_ptr<engine::UiTexture> DrawSpecies(int speciesIndex, int size = PictureSize);

private:
    std::shared_ptr<engine::UiTexture> DrawBackground(int number);

    std::map<int, std::shared_ptr<engine::UiTexture>> _species, _backgrounds;
};

}  // namespace Aquarium::Content
