// Finds the top-level window with the given title on the X display and asks it to close the way
// a window manager does, with a WM_DELETE_WINDOW message. Prints what it found:
//   "x,y WxH fixed icon"  (position on the screen, client size, whether its size hints forbid
//                          resizing, and whether it carries an icon), then exits 0;
// exits 1 when no such window is shown within the given number of seconds.
//
//   zavri_okno "2D Meridax - test util" 30
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

namespace {
std::string Titul(Display* displej, Window okno) {
  const Atom jmeno = XInternAtom(displej, "_NET_WM_NAME", False);
  const Atom utf8 = XInternAtom(displej, "UTF8_STRING", False);
  Atom typ = None;
  int format = 0;
  unsigned long pocet = 0;
  unsigned long zbyva = 0;
  unsigned char* data = nullptr;
  std::string titul;
  if (XGetWindowProperty(displej, okno, jmeno, 0, 1024, False, utf8, &typ, &format, &pocet, &zbyva,
                         &data) == Success &&
      data != nullptr) {
    titul.assign(reinterpret_cast<char*>(data), pocet);
    XFree(data);
    return titul;
  }
  char* stare = nullptr;
  if (XFetchName(displej, okno, &stare) && stare != nullptr) {
    titul = stare;
    XFree(stare);
  }
  return titul;
}

// Whether the window carries an icon of at least one pixel for the window manager.
bool MaIkonu(Display* displej, Window okno) {
  Atom typ = None;
  int format = 0;
  unsigned long pocet = 0;
  unsigned long zbyva = 0;
  unsigned char* data = nullptr;
  const bool ma =
      XGetWindowProperty(displej, okno, XInternAtom(displej, "_NET_WM_ICON", False), 0, 3, False,
                         XA_CARDINAL, &typ, &format, &pocet, &zbyva, &data) == Success &&
      data != nullptr && pocet == 3;
  if (data != nullptr) XFree(data);
  return ma;
}

Window Najdi(Display* displej, Window okno, const std::string& hledany) {
  if (Titul(displej, okno) == hledany) {
    XWindowAttributes vlastnosti;
    if (XGetWindowAttributes(displej, okno, &vlastnosti) && vlastnosti.map_state == IsViewable)
      return okno;
  }
  Window koren = 0;
  Window rodic = 0;
  Window* deti = nullptr;
  unsigned int pocet = 0;
  if (!XQueryTree(displej, okno, &koren, &rodic, &deti, &pocet)) return 0;
  Window nalezene = 0;
  for (unsigned int i = 0; i < pocet && nalezene == 0; ++i)
    nalezene = Najdi(displej, deti[i], hledany);
  if (deti != nullptr) XFree(deti);
  return nalezene;
}

// Size hints with equal minimum and maximum: a window manager offers no resizing.
bool PevnaVelikost(Display* displej, Window okno, int sirka, int vyska) {
  XSizeHints* rady = XAllocSizeHints();
  long dodano = 0;
  bool pevna = false;
  if (rady != nullptr && XGetWMNormalHints(displej, okno, rady, &dodano)) {
    pevna = (rady->flags & PMinSize) && (rady->flags & PMaxSize) && rady->min_width == sirka &&
            rady->max_width == sirka && rady->min_height == vyska && rady->max_height == vyska;
  }
  if (rady != nullptr) XFree(rady);
  return pevna;
}
} // namespace

int main(int argc, char* argv[]) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s TITLE SECONDS\n", argv[0]);
    return 2;
  }
  const std::string hledany = argv[1];
  const auto konec = std::chrono::steady_clock::now() + std::chrono::seconds(std::atoi(argv[2]));
  Display* displej = XOpenDisplay(nullptr);
  if (displej == nullptr) {
    std::fprintf(stderr, "cannot open the X display\n");
    return 1;
  }
  Window okno = 0;
  while ((okno = Najdi(displej, DefaultRootWindow(displej), hledany)) == 0) {
    if (std::chrono::steady_clock::now() > konec) {
      std::fprintf(stderr, "no window titled \"%s\" appeared\n", hledany.c_str());
      XCloseDisplay(displej);
      return 1;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }

  XWindowAttributes vlastnosti;
  XGetWindowAttributes(displej, okno, &vlastnosti);
  int x = 0;
  int y = 0;
  Window dite = 0;
  XTranslateCoordinates(displej, okno, DefaultRootWindow(displej), 0, 0, &x, &y, &dite);
  std::printf("%d,%d %dx%d %s %s\n", x, y, vlastnosti.width, vlastnosti.height,
              PevnaVelikost(displej, okno, vlastnosti.width, vlastnosti.height) ? "fixed"
                                                                                : "resizable",
              MaIkonu(displej, okno) ? "icon" : "no-icon");
  std::fflush(stdout);

  XEvent zprava{};
  zprava.xclient.type = ClientMessage;
  zprava.xclient.window = okno;
  zprava.xclient.message_type = XInternAtom(displej, "WM_PROTOCOLS", False);
  zprava.xclient.format = 32;
  zprava.xclient.data.l[0] = static_cast<long>(XInternAtom(displej, "WM_DELETE_WINDOW", False));
  zprava.xclient.data.l[1] = CurrentTime;
  XSendEvent(displej, okno, False, NoEventMask, &zprava);
  XFlush(displej);
  XCloseDisplay(displej);
  return 0;
}
