#pragma once
// Kinds of goods in the shop catalogue, and the balances that pay for them. Stored as int32.
#include <cstdint>

namespace Aquarium {

enum class Category : std::int32_t { Jellyfish = 0, BGM = 1, Background = 2, Diamond = 3 };

enum class CurrencyType : std::int32_t { Diamond = 0, Heart = 1 };

}  // namespace Aquarium
