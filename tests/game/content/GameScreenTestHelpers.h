#pragma once
// Reaching into the game screen by object name, as a player's script would.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "tests/game/content/GameSceneHarness.h"

namespace GameSceneTesting {

/// The first object named `name` under root (depth-first, inactive ones too), or nullptr.
inline engine::GameObject* Under(engine::GameObject* root, const std::string& name) {
    if (!root) return nullptr;
    for (engine::Transform* child : root->GetTransform().Children()) {
        engine::GameObject& go = child->GetGameObject();
        if (go.Name() == name && go.IsAlive()) return &go;
        if (engine::GameObject* found = Under(&go, name)) return found;
    }
    return nullptr;
}

struct GameScreenHarness : GameSceneHarness {
    /// Taps the centre of the named object's rect, through the input system.
    void TapOn(engine::GameObject* go) {
        ASSERT_NE(go, nullptr);
        ASSERT_TRUE(go->ActiveInHierarchy()) << go->Name() << " is not shown";
        engine::Rect r = engine::RectTransform::Of(*go).ScreenRect();
        Tap(r.Center().x, r.Center().y);
    }
    void TapOn(const std::string& name) { TapOn(Named(name)); }
    /// The text of the named object under root.
    std::string TextUnder(engine::GameObject* root, const std::string& name) {
        engine::GameObject* go = Under(root, name);
        auto* text = go ? go->GetComponent<engine::Text>() : nullptr;
        return text ? text->GetText() : "<no text " + name + ">";
    }
    /// Opens the footer menu, then the store, and lets the rows be laid out.
    void OpenStore() {
        TapOn("MenuButton");
        TapOn("ShopButton");
        Frame();
    }
    engine::GameObject* Row(int productId) {
        return Under(Named("StoreScreen"), "Product" + std::to_string(productId));
    }
    /// Scrolls the store's list (as the wheel would) until the row's centre is in view.
    void ScrollTo(engine::GameObject* row) {
        ASSERT_NE(row, nullptr);
        auto* scroll = Under(Named("StoreScreen"), "Viewport")->GetComponent<engine::ScrollRect>();
        engine::Rect view = scroll->ViewportRect();
        glm::vec2 centre = engine::RectTransform::Of(*row).ScreenRect().Center();
        scroll->ScrollBy(view.Center().y - centre.y);
        Frame();
        ASSERT_TRUE(view.Contains(engine::RectTransform::Of(*row).ScreenRect().Center()))
            << row->Name() << " not in view";
    }
    /// Scrolls the row into view and taps its button.
    void PressIn(int productId, const std::string& button) {
        ScrollTo(Row(productId));
        TapOn(Under(Row(productId), button));
    }
};

}  // namespace GameSceneTesting
