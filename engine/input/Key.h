#pragma once
// Keys the game and the tools can ask for.
namespace engine {

/// Letters and digits follow the keyboard layout.
enum class Key {
    None,
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    Alpha0,
    Alpha1,
    Alpha2,
    Alpha3,
    Alpha4,
    Alpha5,
    Alpha6,
    Alpha7,
    Alpha8,
    Alpha9,
    Space,
    Escape,
    Return,
    Tab,
    Backspace,
    Delete,
    LeftShift,
    RightShift,
    LeftControl,
    RightControl,
    LeftAlt,
    RightAlt,
    UpArrow,
    DownArrow,
    LeftArrow,
    RightArrow,
    F1,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
    Count
};

/// Modifier keys held when a key went down, as a set of bits.
enum class KeyMods : unsigned { None = 0, Shift = 1, Control = 2, Alt = 4 };

constexpr KeyMods operator|(KeyMods a, KeyMods b) {
    return static_cast<KeyMods>(static_cast<unsigned>(a) | static_cast<unsigned>(b));
}
constexpr KeyMods operator&(KeyMods a, KeyMods b) {
    return static_cast<KeyMods>(static_cast<unsigned>(a) & static_cast<unsigned>(b));
}
constexpr bool Any(KeyMods mods) { return mods != KeyMods::None; }

}  // namespace engine
