#pragma once
// One entry of the text table: a key and its Japanese and English texts.
#include <string>

namespace Aquarium::Framework {

struct LocalizeData {
    /// The key components ask for (exact, case-sensitive).
    std::string key;
    /// Text on Japanese devices; "" when not authored.
    std::string Japanese;
    /// Text on every other device; "" when not authored.
    std::string English;
};

}  // namespace Aquarium::Framework
