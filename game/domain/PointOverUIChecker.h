#pragma once
// Whether the first touch is over a UI element, so that taps on menus and buttons are not taken as
// taps on the water. With no touch at all it answers true: nothing is an aquarium tap then.
// It reads the input routing's answer for the touch: taken by the UI, or by the debug panel or a
// full-screen advert in front of the water, all of which keep a touch from being a tap.
namespace Aquarium::Domain {

class PointOverUIChecker {
public:
    /// True when there is no touch, or when the first touch was captured (UI, debug panel, advert).
    [[nodiscard]] bool IsPointerOverUI() const;
};

}  // namespace Aquarium::Domain
