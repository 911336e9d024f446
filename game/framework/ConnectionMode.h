#pragma once
// Which house-advert server the client talks to.
#include <cstdint>

namespace VelmarFramework::OwnAd {

enum class ConnectionMode : std::int32_t { Local = 0, Production = 1 };

}  // namespace VelmarFramework::OwnAd
