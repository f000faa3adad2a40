// Looks at a top-level window the way a window manager would, for tests run without one:
//   x_window hints <window id>   prints what the window asks about its size and buttons, one
//                                "key value" a line: "min W H", "max W H" (WM_NORMAL_HINTS, "none"
//                                when absent) and, when it sets _MOTIF_WM_HINTS with a function list,
//                                "maximize 0|1" and "resize 0|1"; and "icons" with the sizes of the
//                                window's icon images (_NET_WM_ICON), smallest first
//   x_window close <window id>   asks the window to close, as a title bar's close button does
//                                (WM_DELETE_WINDOW)
//   x_window keymap <text>       gives every character of the UTF-8 text outside ASCII a key of its
//                                own on keycodes that carry nothing. xdotool would otherwise bind a
//                                scratch key for each such character while typing and undo it at
//                                once, and a client that reads the keyboard map late then sees a
//                                different or no character. The server must keep the map when its
//                                last client leaves (Xvfb -noreset).
// Exit status 0, or 2 when the display or the window cannot be reached (or no key is free).

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Motif window manager hints: five longs, the first says which of the others are set.
constexpr unsigned long kMwmHintsFunctions = 1UL << 0;
constexpr unsigned long kMwmFuncAll = 1UL << 0;
constexpr unsigned long kMwmFuncResize = 1UL << 1;
constexpr unsigned long kMwmFuncMaximize = 1UL << 4;

int IgnoreXError(Display*, XErrorEvent*) { return 0; }

void PrintSizeHints(Display* ADisplay, Window AWindow) {
  XSizeHints hints{};
  long supplied = 0;
  if (!XGetWMNormalHints(ADisplay, AWindow, &hints, &supplied)) {
    std::printf("min none\nmax none\n");
    return;
  }
  if (hints.flags & PMinSize)
    std::printf("min %d %d\n", hints.min_width, hints.min_height);
  else
    std::printf("min none\n");
  if (hints.flags & PMaxSize)
    std::printf("max %d %d\n", hints.max_width, hints.max_height);
  else
    std::printf("max none\n");
}

void PrintMotifFunctions(Display* ADisplay, Window AWindow) {
  const Atom motif = XInternAtom(ADisplay, "_MOTIF_WM_HINTS", True);
  if (motif == None) return;
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(ADisplay, AWindow, motif, 0, 5, False, AnyPropertyType, &type, &format, &count,
                         &after, &data) != Success ||
      data == nullptr) {
    return;
  }
  const auto* longs = reinterpret_cast<const unsigned long*>(data);
  if (format == 32 && count >= 2 && (longs[0] & kMwmHintsFunctions)) {
    // With MWM_FUNC_ALL the listed functions are the ones taken away.
    const bool all = longs[1] & kMwmFuncAll;
    const auto has = [&](unsigned long AFunction) { return all != static_cast<bool>(longs[1] & AFunction); };
    std::printf("maximize %d\nresize %d\n", has(kMwmFuncMaximize) ? 1 : 0, has(kMwmFuncResize) ? 1 : 0);
  }
  XFree(data);
}

void AskToClose(Display* ADisplay, Window AWindow) {
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = AWindow;
  event.xclient.message_type = XInternAtom(ADisplay, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(XInternAtom(ADisplay, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  XSendEvent(ADisplay, AWindow, False, NoEventMask, &event);
  XFlush(ADisplay);
}

// The code points of a UTF-8 text (malformed bytes are skipped).
std::vector<unsigned long> CodePoints(const std::string& AText) {
  std::vector<unsigned long> points;
  for (size_t i = 0; i < AText.size();) {
    const auto lead = static_cast<unsigned char>(AText[i]);
    const int length = lead < 0x80           ? 1
                       : (lead >> 5) == 0x6  ? 2
                       : (lead >> 4) == 0xE  ? 3
                       : (lead >> 3) == 0x1E ? 4
                                             : 0;
    if (length == 0 || i + length > AText.size()) {
      ++i;
      continue;
    }
    unsigned long point = length == 1 ? lead : lead & (0x7F >> length);
    for (int k = 1; k < length; ++k) point = (point << 6) | (static_cast<unsigned char>(AText[i + k]) & 0x3F);
    points.push_back(point);
    i += length;
  }
  return points;
}

void PrintIconSizes(Display* ADisplay, Window AWindow) {
  const Atom icon = XInternAtom(ADisplay, "_NET_WM_ICON", False);
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  std::vector<unsigned long> sizes;
  if (XGetWindowProperty(ADisplay, AWindow, icon, 0, 1L << 24, False, AnyPropertyType, &type, &format, &count,
                         &after, &data) == Success &&
      data != nullptr) {
    // Images one after another: width, height, then width x height pixels.
    const auto* longs = reinterpret_cast<const unsigned long*>(data);
    for (unsigned long at = 0; format == 32 && at + 2 <= count;) {
      const unsigned long width = longs[at], height = longs[at + 1];
      if (width != height || width == 0) break;
      sizes.push_back(width);
      at += 2 + width * height;
    }
    XFree(data);
  }
  std::sort(sizes.begin(), sizes.end());
  std::printf("icons");
  for (unsigned long size : sizes) std::printf(" %lu", size);
  std::printf("\n");
}

// Latin-1 characters have keysyms equal to their code points, all others the Unicode keysym range.
KeySym KeysymOf(unsigned long APoint) { return APoint < 0x100 ? APoint : 0x01000000 | APoint; }

int MapCharacters(Display* ADisplay, const std::string& AText) {
  std::vector<KeySym> wanted;
  for (unsigned long point : CodePoints(AText)) {
    const KeySym keysym = KeysymOf(point);
    if (point < 0x80 || XKeysymToKeycode(ADisplay, keysym) != 0) continue;
    // A letter with case gets one key: lower case alone, upper case with Shift, as on a keyboard
    // (the keyboard's case rules would turn an upper-case letter alone on a key to lower case).
    KeySym lower = NoSymbol, upper = NoSymbol;
    XConvertCase(keysym, &lower, &upper);
    if (std::find(wanted.begin(), wanted.end(), lower) == wanted.end()) wanted.push_back(lower);
  }
  int minKeycode = 0, maxKeycode = 0, perKeycode = 0;
  XDisplayKeycodes(ADisplay, &minKeycode, &maxKeycode);
  KeySym* map = XGetKeyboardMapping(ADisplay, static_cast<KeyCode>(minKeycode), maxKeycode - minKeycode + 1,
                                    &perKeycode);
  size_t next = 0;
  for (int keycode = maxKeycode; keycode >= minKeycode && next < wanted.size(); --keycode) {
    const KeySym* syms = map + static_cast<size_t>(keycode - minKeycode) * perKeycode;
    if (std::any_of(syms, syms + perKeycode, [](KeySym AKeysym) { return AKeysym != NoSymbol; })) continue;
    KeySym both[2] = {NoSymbol, NoSymbol};
    XConvertCase(wanted[next], &both[0], &both[1]);
    XChangeKeyboardMapping(ADisplay, keycode, 2, both, 1);
    ++next;
  }
  XFree(map);
  XSync(ADisplay, False);
  if (next < wanted.size()) {
    std::fprintf(stderr, "x_window: no free key for %zu character(s)\n", wanted.size() - next);
    return 2;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string command = argc == 3 ? argv[1] : "";
  if (command != "hints" && command != "close" && command != "keymap") {
    std::fprintf(stderr, "usage: x_window hints|close <window id>, x_window keymap <text>\n");
    return 2;
  }
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    std::fprintf(stderr, "x_window: cannot open the display\n");
    return 2;
  }
  XSetErrorHandler(IgnoreXError);
  if (command == "keymap") {
    const int status = MapCharacters(display, argv[2]);
    XCloseDisplay(display);
    return status;
  }
  const Window window = std::strtoul(argv[2], nullptr, 0);
  XWindowAttributes attributes{};
  if (!XGetWindowAttributes(display, window, &attributes)) {
    std::fprintf(stderr, "x_window: no window %s\n", argv[2]);
    XCloseDisplay(display);
    return 2;
  }
  if (command == "hints") {
    PrintSizeHints(display, window);
    PrintMotifFunctions(display, window);
    PrintIconSizes(display, window);
  } else {
    AskToClose(display, window);
  }
  XCloseDisplay(display);
  return 0;
}
