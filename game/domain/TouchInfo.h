#pragma once
// The phase of the first touch, as the game's touch readers see it. None is 99 (not 5): the value
// is kept apart from the phases on purpose.
namespace Aquarium::Domain {

enum class TouchInfo : int { Began = 0, Moved = 1, Stationary = 2, Ended = 3, Canceled = 4, None = 99 };

}  // namespace Aquarium::Domain
