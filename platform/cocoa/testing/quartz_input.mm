// Real pointer and keyboard input on macOS: Quartz events posted at the HID
// level, where the window server takes them as it takes a mouse's and a
// keyboard's. Posting needs the Accessibility permission for the program
// that runs the tests (System Settings > Privacy & Security).
#import "platform/cocoa/testing/quartz.h"

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace nuvri::platform::testing {
namespace {

using namespace std::chrono_literals;

// Virtual key codes of the ANSI keyboard (HIToolbox's kVK_ names).
struct NamedKey {
  std::string_view name;
  CGKeyCode code;
};
constexpr NamedKey kKeys[] = {
    {"a", 0x00}, {"s", 0x01}, {"d", 0x02}, {"f", 0x03}, {"h", 0x04}, {"g", 0x05}, {"z", 0x06}, {"x", 0x07},
    {"c", 0x08}, {"v", 0x09}, {"b", 0x0B}, {"q", 0x0C}, {"w", 0x0D}, {"e", 0x0E}, {"r", 0x0F}, {"y", 0x10},
    {"t", 0x11}, {"1", 0x12}, {"2", 0x13}, {"3", 0x14}, {"4", 0x15}, {"6", 0x16}, {"5", 0x17}, {"9", 0x19},
    {"7", 0x1A}, {"8", 0x1C}, {"0", 0x1D}, {"o", 0x1F}, {"u", 0x20}, {"i", 0x22}, {"p", 0x23}, {"l", 0x25},
    {"j", 0x26}, {"k", 0x28}, {"n", 0x2D}, {"m", 0x2E},
    {"Return", 0x24}, {"Tab", 0x30}, {"space", 0x31}, {"BackSpace", 0x33}, {"Escape", 0x35},
    {"Delete", 0x75}, {"Home", 0x73}, {"End", 0x77}, {"Page_Up", 0x74}, {"Page_Down", 0x79},
    {"Left", 0x7B}, {"Right", 0x7C}, {"Down", 0x7D}, {"Up", 0x7E},
    {"F1", 0x7A}, {"F2", 0x78}, {"F3", 0x63}, {"F4", 0x76}, {"F5", 0x60}, {"F6", 0x61},
    {"F7", 0x62}, {"F8", 0x64}, {"F9", 0x65}, {"F10", 0x6D}, {"F11", 0x67}, {"F12", 0x6F},
};

struct Modifier {
  std::string_view name;
  CGKeyCode code;
  CGEventFlags flag;
};
// "primary" and "super" are both Command: the modifier of the standard
// shortcuts, and the key with the system's logo.
constexpr Modifier kModifiers[] = {
    {"primary", 0x37, kCGEventFlagMaskCommand}, {"super", 0x37, kCGEventFlagMaskCommand},
    {"shift", 0x38, kCGEventFlagMaskShift},     {"alt", 0x3A, kCGEventFlagMaskAlternate},
    {"ctrl", 0x3B, kCGEventFlagMaskControl},
};

const Modifier* modifier_named(std::string_view name) {
  for (const Modifier& modifier : kModifiers) {
    if (modifier.name == name) return &modifier;
  }
  return nullptr;
}

CGKeyCode key_named(std::string_view name) {
  // Upper-case letters name the same key; shift is a modifier of its own.
  std::string lower(name);
  if (lower.size() == 1 && lower[0] >= 'A' && lower[0] <= 'Z') lower[0] = static_cast<char>(lower[0] - 'A' + 'a');
  for (const NamedKey& key : kKeys) {
    if (key.name == lower) return key.code;
  }
  throw std::invalid_argument("no key is named " + std::string(name));
}

// One event, posted and released; throws when this process may not post.
void post(CGEventRef event) {
  if (event == nullptr) throw std::runtime_error("Quartz made no event");
  CGEventPost(kCGHIDEventTap, event);
  CFRelease(event);
}

void ensure_allowed_to_post() {
  if (@available(macOS 10.15, *)) {
    if (!CGPreflightPostEventAccess()) {
      throw std::runtime_error(
          "this process may not post input events: allow the program that runs the tests under "
          "System Settings > Privacy & Security > Accessibility");
    }
  }
}

// The button held down now, so that moves while it is held are drags.
std::optional<PointerButton>& held_button() {
  static std::optional<PointerButton> held;
  return held;
}

CGMouseButton quartz_button(PointerButton button) {
  switch (button) {
    case PointerButton::primary:
      return kCGMouseButtonLeft;
    case PointerButton::secondary:
      return kCGMouseButtonRight;
    case PointerButton::middle:
      return kCGMouseButtonCenter;
  }
  return kCGMouseButtonLeft;
}

CGEventType down_type(PointerButton button) {
  switch (button) {
    case PointerButton::primary:
      return kCGEventLeftMouseDown;
    case PointerButton::secondary:
      return kCGEventRightMouseDown;
    case PointerButton::middle:
      return kCGEventOtherMouseDown;
  }
  return kCGEventLeftMouseDown;
}

CGEventType up_type(PointerButton button) {
  switch (button) {
    case PointerButton::primary:
      return kCGEventLeftMouseUp;
    case PointerButton::secondary:
      return kCGEventRightMouseUp;
    case PointerButton::middle:
      return kCGEventOtherMouseUp;
  }
  return kCGEventLeftMouseUp;
}

CGEventType move_type() {
  if (!held_button()) return kCGEventMouseMoved;
  switch (*held_button()) {
    case PointerButton::primary:
      return kCGEventLeftMouseDragged;
    case PointerButton::secondary:
      return kCGEventRightMouseDragged;
    case PointerButton::middle:
      return kCGEventOtherMouseDragged;
  }
  return kCGEventMouseMoved;
}

// The button's bit in NSEvent.pressedMouseButtons.
NSUInteger pressed_mask(PointerButton button) { return NSUInteger{1} << quartz_button(button); }

CGPoint pointer_now() { return appkit::quartz_point(appkit::pointer_location()); }

void post_button(PointerButton button, bool down, CGEventFlags flags, int click_state) {
  CGEventRef event =
      CGEventCreateMouseEvent(nullptr, down ? down_type(button) : up_type(button), pointer_now(), quartz_button(button));
  if (event != nullptr) {
    CGEventSetIntegerValueField(event, kCGMouseEventClickState, click_state);
    if (flags != 0) CGEventSetFlags(event, flags);
  }
  post(event);
}

void post_key(CGKeyCode code, bool down, CGEventFlags flags) {
  CGEventRef event = CGEventCreateKeyboardEvent(nullptr, code, down);
  if (event != nullptr) CGEventSetFlags(event, flags);
  post(event);
}

// Splits "primary+shift+z" into its parts.
std::vector<std::string> parts_of(const std::string& chord) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  while (start <= chord.size()) {
    std::size_t end = chord.find('+', start);
    if (end == std::string::npos) end = chord.size();
    parts.push_back(chord.substr(start, end - start));
    start = end + 1;
  }
  return parts;
}

// Presses the held modifiers in order; returns their flags together.
CGEventFlags hold(const std::vector<const Modifier*>& modifiers) {
  CGEventFlags flags = 0;
  for (const Modifier* modifier : modifiers) {
    flags |= modifier->flag;
    post_key(modifier->code, true, flags);
  }
  return flags;
}

void let_go(const std::vector<const Modifier*>& modifiers, CGEventFlags flags) {
  for (auto it = modifiers.rbegin(); it != modifiers.rend(); ++it) {
    flags &= ~(*it)->flag;
    post_key((*it)->code, false, flags);
  }
}

std::vector<const Modifier*> modifiers_named(const std::vector<std::string>& names) {
  std::vector<const Modifier*> modifiers;
  for (const std::string& name : names) {
    const Modifier* modifier = modifier_named(name);
    if (!modifier) throw std::invalid_argument("no modifier is named " + name);
    modifiers.push_back(modifier);
  }
  return modifiers;
}

// The window server hands posted events to the application through its
// queue; a turn of the loop lets the application take them in order.
void let_the_application_take_them(EventLoop& loop) { loop.run_until([] { return false; }, 0ms); }

}  // namespace

void move_pointer(EventLoop& loop, ScreenPoint to) {
  ensure_allowed_to_post();
  CGEventRef event = CGEventCreateMouseEvent(nullptr, move_type(), appkit::quartz_point(to),
                                             quartz_button(held_button().value_or(PointerButton::primary)));
  post(event);
  // NSEvent.mouseLocation rounds to points: a pixel off is the same place.
  const int slack = static_cast<int>(std::ceil(appkit::pixels_per_point()));
  const bool there = loop.run_until(
      [&] {
        const ScreenPoint now = appkit::pointer_location();
        return std::abs(now.x - to.x) <= slack && std::abs(now.y - to.y) <= slack;
      },
      5s);
  if (!there) throw std::runtime_error("the pointer did not move to the point asked for");
}

void press_button(EventLoop& loop, PointerButton button) {
  ensure_allowed_to_post();
  post_button(button, true, 0, 1);
  held_button() = button;
  const NSUInteger mask = pressed_mask(button);
  loop.run_until([&] { return (NSEvent.pressedMouseButtons & mask) != 0; }, 5s);
}

void release_button(EventLoop& loop, PointerButton button) {
  ensure_allowed_to_post();
  post_button(button, false, 0, 1);
  held_button().reset();
  const NSUInteger mask = pressed_mask(button);
  loop.run_until([&] { return (NSEvent.pressedMouseButtons & mask) == 0; }, 5s);
}

void click(EventLoop& loop, const Click& how) {
  ensure_allowed_to_post();
  const std::vector<const Modifier*> modifiers = modifiers_named(how.held);
  const CGEventFlags flags = hold(modifiers);
  for (int n = 1; n <= how.count; ++n) {
    // The click count rises within a gesture, as the window server counts a
    // real double click.
    post_button(how.button, true, flags, n);
    post_button(how.button, false, flags, n);
    if (n < how.count) loop.run_until([] { return false; }, how.gap);
  }
  let_go(modifiers, flags);
  let_the_application_take_them(loop);
}

void press_keys(EventLoop& loop, const std::vector<std::string>& chords) {
  ensure_allowed_to_post();
  for (const std::string& chord : chords) {
    std::vector<std::string> names = parts_of(chord);
    const CGKeyCode key = key_named(names.back());
    names.pop_back();
    const std::vector<const Modifier*> modifiers = modifiers_named(names);
    const CGEventFlags flags = hold(modifiers);
    post_key(key, true, flags);
    post_key(key, false, flags);
    let_go(modifiers, flags);
  }
  let_the_application_take_them(loop);
}

namespace appkit {

void type_text(const std::string& text) {
  ensure_allowed_to_post();
  NSString* characters = [NSString stringWithUTF8String:text.c_str()];
  for (NSUInteger i = 0; i < characters.length; ++i) {
    const UniChar character = [characters characterAtIndex:i];
    for (const bool down : {true, false}) {
      CGEventRef event = CGEventCreateKeyboardEvent(nullptr, 0, down);
      if (event != nullptr) CGEventKeyboardSetUnicodeString(event, 1, &character);
      post(event);
    }
  }
}

}  // namespace appkit

}  // namespace nuvri::platform::testing
