/*
 * Names icon glyphs as null-terminated strings rather than single characters, so one can be handed
 * over wherever UTF-8 text is expected. The codepoints lie in Unicode's private use area, where
 * only the icon font gives them their meaning; drawn with another face they would show as missing
 * or unrelated glyphs.
 */
#pragma once
// Codepoints of the Material Icons font (UTF-8), for a Text whose face is FontFace::Icons.
namespace engine::Icon {

// One icon is three bytes in UTF-8 (EE A4 B5 here), so a byte count is not a glyph count.
inline constexpr const char* Calendar = "\uE935";
inline constexpr const char* WaterDrop = "\uE798";
inline constexpr const char* Heart = "\uE87D";
inline constexpr const char* Diamond = "\uEAD5";
inline constexpr const char* Bubbles = "\uE6DD";
inline constexpr const char* Menu = "\uE5D2";
inline constexpr const char* Close = "\uE5CD";
inline constexpr const char* Feed = "\uE56C";
inline constexpr const char* Cleanup = "\uF0FF";
inline constexpr const char* Settings = "\uE8B8";
inline constexpr const char* Store = "\uEA12";
inline constexpr const char* Wallpaper = "\uE1BC";
inline constexpr const char* Stars = "\uE8D0";
inline constexpr const char* Eye = "\uE8F4";
inline constexpr const char* Back = "\uE5C4";
inline constexpr const char* ChevronLeft = "\uE5CB";
inline constexpr const char* ChevronRight = "\uE5CC";
inline constexpr const char* Check = "\uE5CA";
inline constexpr const char* MusicNote = "\uE405";
inline constexpr const char* VolumeUp = "\uE050";
inline constexpr const char* Play = "\uE037";
inline constexpr const char* Stop = "\uE047";

}  // namespace engine::Icon
