/*
 * Each call opens its own X connection and closes it before returning, so the functions share no
 * state. GrabXScreen copies the root window into a Picture, packing every pixel into one layout
 * whatever the visual's masks.
 */
#include "support/x_display.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include "platform/pixel_files/png_file.h"

namespace zanthe::testing {

bool Picture::SavePng(const std::string& path) const {
  return WritePng(path, pixels.data(), width, height, width);
}

bool GrabXScreen(const std::string& display, Picture& out) {
  Display* x = XOpenDisplay(display.c_str());
  if (x == nullptr) return false;
  const Window root = DefaultRootWindow(x);
  XWindowAttributes attributes;
  XGetWindowAttributes(x, root, &attributes);
  XImage* image = XGetImage(x, root, 0, 0, static_cast<unsigned>(attributes.width),
                            static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
  // `out` is still untouched here, so a failed grab leaves the caller's picture as it was.
  if (image == nullptr) {
    XCloseDisplay(x);
    return false;
  }
  out.width = attributes.width;
  out.height = attributes.height;
  out.pixels.resize(static_cast<size_t>(out.width * out.height));
  for (int y = 0; y < out.height; ++y) {
    for (int x0 = 0; x0 < out.width; ++x0) {
      const unsigned long p = XGetPixel(image, x0, y);
      // A TrueColor visual of 24 bits: the masks say where red, green and blue lie.
      const auto channel = [p](unsigned long mask) {
        // An empty mask has no lowest set bit for the loop below to find.
        if (mask == 0) return 0u;
        int shift = 0;
        while (((mask >> shift) & 1) == 0) ++shift;
        const unsigned long value = (p & mask) >> shift;
        const unsigned long top = mask >> shift;
        return static_cast<unsigned>(value * 255 / top);
      };
      out.pixels[static_cast<size_t>(y * out.width + x0)] = (channel(image->red_mask) << 16) |
                                                            (channel(image->green_mask) << 8) |
                                                            channel(image->blue_mask);
    }
  }
  XDestroyImage(image);
  XCloseDisplay(x);
  return true;
}

bool CloseXWindow(const std::string& display, unsigned long window) {
  Display* x = XOpenDisplay(display.c_str());
  if (x == nullptr) return false;
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(x, "WM_PROTOCOLS", False);
  // Format 32 makes the payload an array of longs, the first naming the protocol.
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(XInternAtom(x, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  // With an empty event mask the event goes to the client that created the window.
  XSendEvent(x, window, False, NoEventMask, &event);
  XFlush(x);
  XCloseDisplay(x);
  // True means the request was sent, not that the window has closed.
  return true;
}

}  // namespace zanthe::testing
