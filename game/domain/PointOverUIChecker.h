#pragma once
// Whether the first touch is over a UI element, so that taps on menus and buttons are not taken as
// taps on the water. With no touch at all it answers true: nothing is an aquarium tap then.
namespace Aquarium::Domain {

class PointOverUIChecker {
public:
    /// True when there is no touch, or when the UI event system has the first touch over a UI element.
    [[nodiscard]] bool IsPointerOverUI() const;
};

}  // namespace Aquarium::Domain
