#pragma once
// The game scene's outreach: the review prompt with its three-button dialog, the house advert
// dialog with its client, the start-up component and the screenshot button. Every button is an
// object named by its identifier ("ReviewButton", "HouseAdYesButton", "ScreenshotButton"...), so
// scripts can click it by name.
namespace engine {
class GameObject;
class Scene;
}  // namespace engine
namespace Aquarium::Framework {
class Localize;
}

namespace Aquarium::Content {

/// The store page, the feedback form and the product pages shared with a screenshot.
inline constexpr const char* StoreReviewURL = "https://ondelle.example.org/store/review";
inline constexpr const char* StoreReviewIosURL = "https://ondelle.example.org/store/review-ios";
inline constexpr const char* FeedbackFormURL = "https://ondelle.example.org/feedback";
inline constexpr const char* ShareURL = "https://ondelle.example.org/ja/";
inline constexpr const char* ShareURL_en = "https://ondelle.example.org/en/";
/// The bundle identifier sent to the house-advert server.
inline constexpr const char* HouseAdBundleIdentifier = "org.example.ondelle";

/// Builds the outreach objects under the scene's canvas.
void BuildOutreach(engine::Scene& scene, engine::GameObject* canvas, Framework::Localize* localize);

}  // namespace Aquarium::Content
