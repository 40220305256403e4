// first_paint TITLE SETTLE_MS TIMEOUT_MS -- COMMAND [ARG...]
//
// Starts COMMAND and watches the X server for the first frame of real content in its window, the
// same way for every program measured:
//   t0       just before fork(), on CLOCK_MONOTONIC;
//   window   every 5 ms the top-level windows are searched for a viewable one named TITLE;
//   frames   from then on, every 5 ms the window's pixels are read (XGetImage) and the distinct
//            24-bit colours in it counted (an empty window has 1-3; text, shapes and their
//            anti-aliasing give hundreds);
//   settled  sampling stops SETTLE_MS after the window appeared; the last frame is the settled view;
//   first paint = the first frame with at least half as many colours as the settled view.
// Prints one line "pid=… window_ms=… first_paint_ms=… settled_colours=… frames=…" and leaves the
// program running until its own standard input closes (the caller measures memory meanwhile); then
// it sends SIGTERM and reaps the program and, as their subreaper, the web processes it started.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <errno.h>
#include <signal.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

enum { kIntervalNs = 5 * 1000 * 1000, kMaxFrames = 20000 };

static double now_ms(void) {
  struct timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

// The window may go away between two requests; such errors only mean "no frame this time".
static int ignore_x_error(Display *display, XErrorEvent *event) { (void)display; (void)event; return 0; }

static Window find_window(Display *display, const char *title) {
  Window root_return, parent, *children = NULL, found = 0;
  unsigned count = 0;
  if (!XQueryTree(display, DefaultRootWindow(display), &root_return, &parent, &children, &count)) return 0;
  for (unsigned i = 0; i < count && !found; i++) {
    XWindowAttributes attributes;
    char *name = NULL;
    if (XGetWindowAttributes(display, children[i], &attributes) && attributes.map_state == IsViewable &&
        XFetchName(display, children[i], &name) && strcmp(name, title) == 0)
      found = children[i];
    if (name) XFree(name);
  }
  if (children) XFree(children);
  return found;
}

// Distinct colours in the window now, or -1 if it could not be read. `seen` is a 2^24-bit set
// that is left empty again on return.
static int count_colours(Display *display, Window window, uint8_t *seen) {
  XWindowAttributes attributes;
  if (!XGetWindowAttributes(display, window, &attributes)) return -1;
  XImage *image = XGetImage(display, window, 0, 0, attributes.width, attributes.height, AllPlanes, ZPixmap);
  if (!image) return -1;
  int colours = image->bits_per_pixel == 32 ? 0 : -1;  // a 24-bit screen, as Xvfb -screen …x24 gives
  for (int pass = 0; pass < 2 && colours >= 0; pass++)
    for (int y = 0; y < image->height; y++) {
      const uint32_t *row = (const uint32_t *)(image->data + (size_t)y * image->bytes_per_line);
      for (int x = 0; x < image->width; x++) {
        uint32_t rgb = row[x] & 0xffffff;
        uint8_t bit = (uint8_t)(1u << (rgb & 7));
        if (pass == 0 && !(seen[rgb >> 3] & bit)) { seen[rgb >> 3] |= bit; colours++; }
        if (pass == 1) seen[rgb >> 3] = 0;
      }
    }
  XDestroyImage(image);
  return colours;
}

int main(int argc, char **argv) {
  if (argc < 6 || strcmp(argv[4], "--") != 0) {
    fprintf(stderr, "usage: %s TITLE SETTLE_MS TIMEOUT_MS -- COMMAND [ARG...]\n", argv[0]);
    return 2;
  }
  const char *title = argv[1];
  double settle_ms = atof(argv[2]), timeout_ms = atof(argv[3]);
  Display *display = XOpenDisplay(NULL);
  if (!display) { fprintf(stderr, "first_paint: cannot open display\n"); return 2; }
  XSetErrorHandler(ignore_x_error);
  uint8_t *seen = calloc(1 << 21, 1);
  double *times = malloc(sizeof(double) * kMaxFrames);
  int *colours = malloc(sizeof(int) * kMaxFrames);

  prctl(PR_SET_CHILD_SUBREAPER, 1);
  double t0 = now_ms();
  pid_t pid = fork();
  if (pid == 0) {
    execvp(argv[5], argv + 5);
    perror("first_paint: exec");
    _exit(127);
  }

  Window window = 0;
  double window_ms = -1;
  int frames = 0;
  const struct timespec interval = {0, kIntervalNs};
  for (;;) {
    double t = now_ms() - t0;
    if (t > timeout_ms || (window && t > window_ms + settle_ms) || frames == kMaxFrames) break;
    if (!window && (window = find_window(display, title))) window_ms = t;
    if (window) {
      int count = count_colours(display, window, seen);
      if (count >= 0) { times[frames] = now_ms() - t0; colours[frames++] = count; }
    }
    nanosleep(&interval, NULL);
  }

  int settled = frames ? colours[frames - 1] : 0;
  double first_paint_ms = -1;
  for (int i = 0; i < frames && first_paint_ms < 0; i++)
    if (settled > 3 && colours[i] * 2 >= settled) first_paint_ms = times[i];
  printf("pid=%d window_ms=%.1f first_paint_ms=%.1f settled_colours=%d frames=%d\n", pid, window_ms,
         first_paint_ms, settled, frames);
  fflush(stdout);
  XCloseDisplay(display);

  while (getchar() != EOF) {}
  kill(pid, SIGTERM);
  while (wait(NULL) > 0 || errno == EINTR) {}
  return first_paint_ms < 0;
}
