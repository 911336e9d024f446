#include "game/util/ListExtensions.h"

#include "engine/core/Log.h"

namespace Aquarium::Framework {

void ListExtensions::ReportEmptyGetRandom() {
    // The message's spelling is the one testers search the logs for.
    engine::Log::Error("list is emtpy");
    throw std::out_of_range("ListExtensions::GetRandom: the list is empty");
}

}  // namespace Aquarium::Framework
