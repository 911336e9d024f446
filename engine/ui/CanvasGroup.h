#pragma once
// Group opacity and interaction switch for an object and everything below it.
//
// Rules (nested groups multiply / combine):
//  - alpha multiplies the opacity of every graphic in the subtree; at 0 nothing of it is drawn.
//  - interactable = false makes every Button, Toggle and Slider below it non-interactable.
//  - blocksRaycasts = false makes the subtree transparent to touches. Alpha plays no part in
//    hit-testing: a group faded to 0 still catches touches unless blocksRaycasts is false.
#include "engine/core/Component.h"

namespace engine {

class CanvasGroup : public Component {
public:
    [[nodiscard]] float Alpha() const { return _alpha; }
    /// Opacity 0..1 (clamped).
    void SetAlpha(float alpha);
    [[nodiscard]] bool Interactable() const { return _interactable; }
    void SetInteractable(bool value) { _interactable = value; }
    [[nodiscard]] bool BlocksRaycasts() const { return _blocksRaycasts; }
    void SetBlocksRaycasts(bool value) { _blocksRaycasts = value; }

private:
    float _alpha = 1.0f;
    bool _interactable = true;
    bool _blocksRaycasts = true;
};

}  // namespace engine
