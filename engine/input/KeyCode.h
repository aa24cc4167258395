/*
 * Puts keyboard keys and mouse buttons in one integer range, so that InputSystem can keep their
 * state in arrays of kKeyCodeCount entries indexed by the code. The enum and SL_KEYCODE_NAMES are
 * kept in step by hand: the name lookups and the reflected key field of TouchButton go through the
 * list, so a key left out of it still works in code but cannot be named by content. The values
 * have gaps, so not every number in range is a key.
 */
#pragma once
// Keys and mouse buttons, numbered as the engines the game was written for number them, with
// the names content uses ("W", "Alpha1", "LeftShift", "Mouse0").
#include <string>

namespace sl {

// A new key needs a value below kKeyCodeCount here and a pair in SL_KEYCODE_NAMES; InputSystem
// accepts codes 1 to 511 as array indexes.
enum class KeyCode : int {
  // Stands for no key: InputSystem's key queries answer false for it, and TouchButton adds no key
  // to its report.
  None = 0,
  Backspace = 8,
  Tab = 9,
  Return = 13,
  Pause = 19,
  Escape = 27,
  Space = 32,
  Comma = 44,
  Minus = 45,
  Period = 46,
  Slash = 47,
  // The entries without a number count up from Alpha0, so Alpha7 is 55, the ASCII code of the
  // digit; a name inserted between them would shift all that follow.
  Alpha0 = 48, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
  // Counts up from the ASCII code of the lower-case letter, so D is 100 and Z is 122, although the
  // content names are upper case.
  A = 97, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  Delete = 127,
  // Runs up to Keypad9 at 265, apart from the digit row: Keypad1 (257) and Alpha1 (49) are
  // different keys.
  Keypad0 = 256, Keypad1, Keypad2, Keypad3, Keypad4, Keypad5, Keypad6, Keypad7, Keypad8, Keypad9,
  KeypadEnter = 271,
  UpArrow = 273,
  DownArrow = 274,
  RightArrow = 275,
  LeftArrow = 276,
  Insert = 277,
  Home = 278,
  End = 279,
  PageUp = 280,
  PageDown = 281,
  // Runs up to F12 at 293.
  F1 = 282, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
  RightShift = 303,
  LeftShift = 304,
  RightControl = 305,
  LeftControl = 306,
  RightAlt = 307,
  LeftAlt = 308,
  // These must stay consecutive, because MouseButtonKey adds the button number to Mouse0: button 2
  // gives 325, which is Mouse2.
  Mouse0 = 323, Mouse1, Mouse2, Mouse3, Mouse4, Mouse5, Mouse6,
};

// Every key code with its content name, as an initializer list of {name, code} pairs.
#define SL_KEYCODE_NAMES \
  { \
  {"None", ::sl::KeyCode::None}, {"Backspace", ::sl::KeyCode::Backspace}, {"Tab", ::sl::KeyCode::Tab}, \
  {"Return", ::sl::KeyCode::Return}, {"Pause", ::sl::KeyCode::Pause}, {"Escape", ::sl::KeyCode::Escape}, \
  {"Space", ::sl::KeyCode::Space}, {"Comma", ::sl::KeyCode::Comma}, {"Minus", ::sl::KeyCode::Minus}, \
  {"Period", ::sl::KeyCode::Period}, {"Slash", ::sl::KeyCode::Slash}, {"Delete", ::sl::KeyCode::Delete}, \
  {"KeypadEnter", ::sl::KeyCode::KeypadEnter}, {"UpArrow", ::sl::KeyCode::UpArrow}, {"DownArrow", ::sl::KeyCode::DownArrow}, \
  {"RightArrow", ::sl::KeyCode::RightArrow}, {"LeftArrow", ::sl::KeyCode::LeftArrow}, {"Insert", ::sl::KeyCode::Insert}, \
  {"Home", ::sl::KeyCode::Home}, {"End", ::sl::KeyCode::End}, {"PageUp", ::sl::KeyCode::PageUp}, \
  {"PageDown", ::sl::KeyCode::PageDown}, {"RightShift", ::sl::KeyCode::RightShift}, {"LeftShift", ::sl::KeyCode::LeftShift}, \
  {"RightControl", ::sl::KeyCode::RightControl}, {"LeftControl", ::sl::KeyCode::LeftControl}, {"RightAlt", ::sl::KeyCode::RightAlt}, \
  {"LeftAlt", ::sl::KeyCode::LeftAlt}, {"Alpha0", ::sl::KeyCode::Alpha0}, {"Alpha1", ::sl::KeyCode::Alpha1}, \
  {"Alpha2", ::sl::KeyCode::Alpha2}, {"Alpha3", ::sl::KeyCode::Alpha3}, {"Alpha4", ::sl::KeyCode::Alpha4}, \
  {"Alpha5", ::sl::KeyCode::Alpha5}, {"Alpha6", ::sl::KeyCode::Alpha6}, {"Alpha7", ::sl::KeyCode::Alpha7}, \
  {"Alpha8", ::sl::KeyCode::Alpha8}, {"Alpha9", ::sl::KeyCode::Alpha9}, {"Keypad0", ::sl::KeyCode::Keypad0}, \
  {"Keypad1", ::sl::KeyCode::Keypad1}, {"Keypad2", ::sl::KeyCode::Keypad2}, {"Keypad3", ::sl::KeyCode::Keypad3}, \
  {"Keypad4", ::sl::KeyCode::Keypad4}, {"Keypad5", ::sl::KeyCode::Keypad5}, {"Keypad6", ::sl::KeyCode::Keypad6}, \
  {"Keypad7", ::sl::KeyCode::Keypad7}, {"Keypad8", ::sl::KeyCode::Keypad8}, {"Keypad9", ::sl::KeyCode::Keypad9}, \
  {"A", ::sl::KeyCode::A}, {"B", ::sl::KeyCode::B}, {"C", ::sl::KeyCode::C}, \
  {"D", ::sl::KeyCode::D}, {"E", ::sl::KeyCode::E}, {"F", ::sl::KeyCode::F}, \
  {"G", ::sl::KeyCode::G}, {"H", ::sl::KeyCode::H}, {"I", ::sl::KeyCode::I}, \
  {"J", ::sl::KeyCode::J}, {"K", ::sl::KeyCode::K}, {"L", ::sl::KeyCode::L}, \
  {"M", ::sl::KeyCode::M}, {"N", ::sl::KeyCode::N}, {"O", ::sl::KeyCode::O}, \
  {"P", ::sl::KeyCode::P}, {"Q", ::sl::KeyCode::Q}, {"R", ::sl::KeyCode::R}, \
  {"S", ::sl::KeyCode::S}, {"T", ::sl::KeyCode::T}, {"U", ::sl::KeyCode::U}, \
  {"V", ::sl::KeyCode::V}, {"W", ::sl::KeyCode::W}, {"X", ::sl::KeyCode::X}, \
  {"Y", ::sl::KeyCode::Y}, {"Z", ::sl::KeyCode::Z}, {"F1", ::sl::KeyCode::F1}, \
  {"F2", ::sl::KeyCode::F2}, {"F3", ::sl::KeyCode::F3}, {"F4", ::sl::KeyCode::F4}, \
  {"F5", ::sl::KeyCode::F5}, {"F6", ::sl::KeyCode::F6}, {"F7", ::sl::KeyCode::F7}, \
  {"F8", ::sl::KeyCode::F8}, {"F9", ::sl::KeyCode::F9}, {"F10", ::sl::KeyCode::F10}, \
  {"F11", ::sl::KeyCode::F11}, {"F12", ::sl::KeyCode::F12}, {"Mouse0", ::sl::KeyCode::Mouse0}, \
  {"Mouse1", ::sl::KeyCode::Mouse1}, {"Mouse2", ::sl::KeyCode::Mouse2}, {"Mouse3", ::sl::KeyCode::Mouse3}, \
  {"Mouse4", ::sl::KeyCode::Mouse4}, {"Mouse5", ::sl::KeyCode::Mouse5}, {"Mouse6", ::sl::KeyCode::Mouse6}, \
  }

// Every key code is below this.
inline constexpr int kKeyCodeCount = 512;

// The content name of a key ("LeftShift"); "None" for an unnamed value.
std::string KeyCodeName(KeyCode k);
// The key of a content name (case-sensitive, also "Mouse0".."Mouse6"); false when unknown.
bool KeyCodeFromName(const std::string& name, KeyCode& out);
// The key code of mouse button 0..6.
inline KeyCode MouseButtonKey(int button) { return static_cast<KeyCode>(static_cast<int>(KeyCode::Mouse0) + button); }

}  // namespace sl
