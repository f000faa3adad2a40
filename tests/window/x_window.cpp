// Looks at a top-level window the way a window manager would, for tests run without one:
//   x_window hints <window id>   prints what the window asks about its size and buttons, one
//                                "key value" a line: "min W H", "max W H" (WM_NORMAL_HINTS, "none"
//                                when absent) and, when it sets _MOTIF_WM_HINTS with a function list,
//                                "maximize 0|1" and "resize 0|1"
//   x_window close <window id>   asks the window to close, as a title bar's close button does
//                                (WM_DELETE_WINDOW)
// Exit status 0, or 2 when the display or the window cannot be reached.

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdio>
#include <cstdlib>
#include <string>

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
  if (hints.flags & PMinSize) std::printf("min %d %d\n", hints.min_width, hints.min_height);
  else std::printf("min none\n");
  if (hints.flags & PMaxSize) std::printf("max %d %d\n", hints.max_width, hints.max_height);
  else std::printf("max none\n");
}

void PrintMotifFunctions(Display* ADisplay, Window AWindow) {
  const Atom motif = XInternAtom(ADisplay, "_MOTIF_WM_HINTS", True);
  if (motif == None) return;
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(ADisplay, AWindow, motif, 0, 5, False, AnyPropertyType, &type, &format, &count, &after,
                         &data) != Success || data == nullptr) {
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

}  // namespace

int main(int argc, char** argv) {
  const std::string command = argc == 3 ? argv[1] : "";
  if (command != "hints" && command != "close") {
    std::fprintf(stderr, "usage: x_window hints|close <window id>\n");
    return 2;
  }
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    std::fprintf(stderr, "x_window: cannot open the display\n");
    return 2;
  }
  XSetErrorHandler(IgnoreXError);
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
  } else {
    AskToClose(display, window);
  }
  XCloseDisplay(display);
  return 0;
}
